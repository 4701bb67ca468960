/* array-largest: wrong. Fault: off-by-one loop bound (i < 4), the search misses 90 at index 4. */
#include <stdio.h>
int A[10] = {80, 5, 16, 3, 90, 7, 8, 0, 6, 2};
int enbuyuk(int max)
{
    int i;
    max = A[0];
    for (i = 1; i < 4; i++)   /* fault: stops before index 4 */
        if (A[i] > max)
            max = A[i];
    return max;
}
int main(void)
{
    printf("Dizinin en buyuk elemani : %d", enbuyuk(0));
    return 0;
}
