/* array-largest: wrong. Fault: blank before the colon left out ("elemani: 90"). */
#include <stdio.h>
int A[10] = {80, 5, 16, 3, 90, 7, 8, 0, 6, 2};
int main(void)
{
    int i, max = A[0];
    for (i = 1; i < 10; i++)
        if (A[i] > max) max = A[i];
    printf("Dizinin en buyuk elemani: %d", max);
    return 0;
}
