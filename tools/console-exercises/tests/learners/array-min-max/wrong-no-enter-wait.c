/* array-min-max: wrong. Fault: the final wait for Enter is left out. */
#include <stdio.h>
int main(void)
{
    int a[10] = {1, 6, 78, 85, -999, 29, 65, 36, 73, 999};
    int max = a[0], min = a[0], i;
    for (i = 1; i < 10; i++) {
        if (a[i] > max) max = a[i];
        if (a[i] < min) min = a[i];
    }
    printf("%d\n%d\n", max, min);
    return 0;
}
