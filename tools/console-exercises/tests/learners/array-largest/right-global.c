/* array-largest: right. Page leaves nothing open; output ends without a line break
   ("Dizinin en buyuk elemani : 90" then the prompt; most programs end without one). */
#include <stdio.h>
int A[10] = {80, 5, 16, 3, 90, 7, 8, 0, 6, 2};
int enbuyuk(int max)
{
    int i;
    max = A[0];
    for (i = 1; i < 10; i++)
        if (A[i] > max)
            max = A[i];
    return max;
}
int main(void)
{
    printf("Dizinin en buyuk elemani : %d", enbuyuk(0));
    return 0;
}
