/* min-max-lines: right. Each line ends with its own line break, the output ends with one. */
#include <stdio.h>
int main(void)
{
    int a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int max = a[0], min = a[0], i;
    for (i = 1; i < 10; i++) {
        if (a[i] > max) max = a[i];
        if (a[i] < min) min = a[i];
    }
    printf("Maximum is %d\n", max);
    printf("Minimum is %d\n", min);
    return 0;
}
