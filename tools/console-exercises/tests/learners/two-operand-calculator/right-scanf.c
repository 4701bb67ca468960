/* two-operand-calculator: right, plain scanf("%c") then "%d" (exercise rows; words not handled
   as the library does). Division by 0 refused, status 1. No final line break (page). */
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
        printf("\n%d/%d=%d", a, b, (a == INT_MIN && b == -1) ? INT_MIN : a / b); break;
    case '-': printf("\n%d-%d=%d", a, b, (int)((unsigned)a - b)); break;
    case '+': printf("\n%d+%d=%d", a, b, (int)((unsigned)a + b)); break;
    }
    return 0;
}
