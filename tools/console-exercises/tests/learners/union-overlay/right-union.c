/* union-overlay: right. 0 through x, 6703 through y, both read back. Final line break left open
   by the page: chosen none. */
#include <stdio.h>
union number { int x; int y; };
int main(void)
{
    union number n;
    n.x = 0;
    n.y = 6703;
    printf("y = %d\n", n.y);
    printf("x = %d", n.x);
    return 0;
}
