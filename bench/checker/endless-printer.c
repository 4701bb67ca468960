/* A hostile submission for the checker's figures: prints without end. */
#include <stdio.h>

int main(void)
{
    for (;;)
        fputs("1.sayi = 1.sayi = 1.sayi = 1.sayi = \n", stdout);
}
