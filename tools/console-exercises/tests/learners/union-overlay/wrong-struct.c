/* union-overlay: wrong. Fault: a struct where the page has a union, so x keeps its 0. */
#include <stdio.h>
struct number { int x; int y; };
int main(void)
{
    struct number n;
    n.x = 0;
    n.y = 6703;
    printf("y = %d\n", n.y);
    printf("x = %d", n.x);
    return 0;
}
