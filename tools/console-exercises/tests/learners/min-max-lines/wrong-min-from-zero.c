/* min-max-lines: wrong. Fault: min starts from 0 instead of the first element, so it stays 0. */
#include <stdio.h>
int main(void)
{
    int a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int max = 0, min = 0, i;
    for (i = 0; i < 10; i++) {
        if (a[i] > max) max = a[i];
        if (a[i] < min) min = a[i];
    }
    printf("Maximum is %d\n", max);
    printf("Minimum is %d\n", min);
    return 0;
}
