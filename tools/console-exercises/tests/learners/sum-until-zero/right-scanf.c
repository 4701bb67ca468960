/* sum-until-zero: right, plain scanf (exercise rows; a word is not handled as the library does,
   but the end of input ends quietly with status 0). */
#include <stdio.h>
int main(void)
{
    int n;
    unsigned sum = 0;
    do {
        printf("Enter a number:");
        if (scanf("%d", &n) != 1) return 0;
        sum += n;
        printf("%d\n", (int)sum);
    } while (n != 0);
    return 0;
}
