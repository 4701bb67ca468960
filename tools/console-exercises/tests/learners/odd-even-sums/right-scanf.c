/* odd-even-sums: right, plain scanf (exercise rows; bad input not as the library does).
   Odd test by remainder != 0, which is also right for negatives. No final line break (page). */
#include <stdio.h>
int main(void)
{
    int n, i, x;
    unsigned even = 0, odd = 0;
    printf("How many numbers are there?");
    if (scanf("%d", &n) != 1) return 1;
    for (i = 1; i <= n; i++) {
        printf("Enter a number");
        if (scanf("%d", &x) != 1) return 1;
        if (x % 2 != 0) odd += x; else even += x;
    }
    printf("\ncift sayilarin toplami:%d\ntek sayilarin toplami:%d", (int)even, (int)odd);
    return 0;
}
