/* square-by-pointer: wrong. Fault: kare2 stores the square back through the pointer (*x = *x * *x),
   so x is no longer 5 and the later kare(x) gives 625; the number should keep its value. */
#include <stdio.h>
int kare(int x) { return x * x; }
void kare2(int *x) { *x = *x * *x; }
int main(void)
{
    int x = 5;
    kare2(&x);
    printf("%d\n", x);
    printf("%d", kare(x));
    return 0;
}
