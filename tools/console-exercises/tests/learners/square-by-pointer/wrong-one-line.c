/* square-by-pointer: wrong. Fault: both results on one line, separated by a blank instead of a line break. */
#include <stdio.h>
int kare(int x) { return x * x; }
int kare2(int *x) { return *x * *x; }
int main(void)
{
    int x = 5;
    printf("%d %d", kare(x), kare2(&x));
    return 0;
}
