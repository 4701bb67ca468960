/* A hostile submission for the checker's figures: forks without end. */
#include <unistd.h>

int main(void)
{
    for (;;)
        fork();
}
