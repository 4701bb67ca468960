/* two-operand-calculator: wrong. Fault: -2147483648 / -1 divided as it is, which ends the
   program by SIGFPE, where the page says the quotient wraps around to -2147483648. */
#include <stdio.h>
#include <limits.h>
int main(void)
{
    char op;
    int a, b;
    printf("\nEnter a algebraic operation:");
    if (scanf("%c", &op) != 1) return 1;
    printf("a:");
    if (scanf("%d", &a) != 1) return 1;
    printf("\nb:");
    if (scanf("%d", &b) != 1) return 1;
    switch (op) {
    case '*': printf("\n%d*%d=%d", a, b, (int)((unsigned)a * b)); break;
    case '/':
        if (b == 0) { fprintf(stderr, "two-operand-calculator: division by zero\n"); return 1; }
        printf("\n%d/%d=%d", a, b, a / b); break;
    case '-': printf("\n%d-%d=%d", a, b, (int)((unsigned)a - b)); break;
    case '+': printf("\n%d+%d=%d", a, b, (int)((unsigned)a + b)); break;
    }
    return 0;
}
