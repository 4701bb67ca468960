/* two-operand-calculator: wrong. Fault: a line break after the result line, where the page says
   the output ends without one. */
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
    case '*': printf("\n%d*%d=%d\n", a, b, (int)((unsigned)a * b)); break;
    case '/':
        if (b == 0) { fprintf(stderr, "two-operand-calculator: division by zero\n"); return 1; }
        printf("\n%d/%d=%d\n", a, b, (a == INT_MIN && b == -1) ? INT_MIN : a / b); break;
    case '-': printf("\n%d-%d=%d\n", a, b, (int)((unsigned)a - b)); break;
    case '+': printf("\n%d+%d=%d\n", a, b, (int)((unsigned)a + b)); break;
    }
    return 0;
}
