/* A learner's power-loop whose loop never ends: it asks for both numbers, then counts without
 * end. The check stops it at the time limit, once for all of its rows. */
#include <stdio.h>

int main(void)
{
    int x, y;
    long long r = 1;
    printf("Enter first number : ");
    fflush(stdout);
    if (scanf("%d", &x) != 1)
        return 1;
    printf("\nEnter second number : ");
    fflush(stdout);
    if (scanf("%d", &y) != 1)
        return 1;
    for (int i = 0; i < y; i += 0)
        r = r * x + 1;
    printf("pow(x,y) = %lld", r);
    return 0;
}
