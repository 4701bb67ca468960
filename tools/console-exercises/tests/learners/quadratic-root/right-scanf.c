/* quadratic-root: right, plain scanf (exercise rows; words not handled as the library does),
   the three rules (division by zero, no real root, no positive root) kept with status 1.
   No final line break (page). Note: -b and b*b use unsigned to wrap. */
#include <stdio.h>
#include <math.h>
int main(void)
{
    int a, b, c, d, r, x1, x2, den;
    printf("Please enter three numbers for equation : \n");
    if (scanf("%d %d %d", &a, &b, &c) != 3) return 1;
    d = (int)((unsigned)b * b - 4u * a * c);
    den = (int)(2u * a);
    if (den == 0) { fprintf(stderr, "quadratic-root: division by zero: 2*a is 0\n"); return 1; }
    if (d < 0) { fprintf(stderr, "quadratic-root: no real root\n"); return 1; }
    r = (int)sqrt(d);
    x1 = (int)(0u - b + r) / den;
    x2 = (int)(0u - b - r) / den;
    if (x1 <= 0) x1 = x2;
    if (x1 <= 0) { fprintf(stderr, "quadratic-root: no positive root\n"); return 1; }
    printf("a.x^2 + b.x + c denkleminin koku : %d", x1);
    return 0;
}
