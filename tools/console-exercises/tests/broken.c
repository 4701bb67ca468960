/* A solution that does not compile. */
#include <stdio.h>

int main(void)
{
    printf("Enter first number : ")
    return 0;
}
