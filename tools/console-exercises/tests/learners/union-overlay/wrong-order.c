/* union-overlay: wrong. Fault: writes x before y, the reverse of the page's order. */
#include <stdio.h>
union number { int x; int y; };
int main(void)
{
    union number n;
    n.x = 0;
    n.y = 6703;
    printf("x = %d\n", n.x);
    printf("y = %d", n.y);
    return 0;
}
