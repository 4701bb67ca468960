/* square-by-pointer: right. kare by value, kare2 through the address; 25 on two lines.
   Final line break written, as the page says. */
#include <stdio.h>
int kare(int x) { return x * x; }
int kare2(int *x) { return *x * *x; }
int main(void)
{
    int x = 5;
    printf("%d\n", kare(x));
    printf("%d\n", kare2(&x));
    return 0;
}
