/* two-operand-calculator: wrong. Fault: scanf(" %c") skips leading blanks, so " +" is taken as + where the page says the very first character, a blank, is no operator. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include <limits.h>
#define PROG "two-operand-calculator"
/* Reads one 32-bit integer the way the page's bad-input rules say: blanks and line breaks
   skipped; a word is "not a number", beyond 32 bits "number out of range", end of input
   "unexpected end of input", each with status 1; digits followed by letters give the number
   and leave the letters for the next read. */
static void fail(const char *msg) { fprintf(stderr, "%s: %s\n", PROG, msg); exit(1); }
static int read_int(void)
{
    char buf[80];
    int c, n = 0, digits = 0;
    long long v;
    do c = getchar(); while (c != EOF && isspace(c));
    if (c == EOF) fail("unexpected end of input");
    if (c == '+' || c == '-') { buf[n++] = (char)c; c = getchar(); }
    while (c != EOF && isdigit(c)) { if (n < 79) buf[n++] = (char)c; digits++; c = getchar(); }
    if (digits == 0) {
        while (c != EOF && !isspace(c)) { if (n < 79) buf[n++] = (char)c; c = getchar(); }
        buf[n] = '\0';
        fprintf(stderr, "%s: not a number: \"%s\"\n", PROG, buf);
        exit(1);
    }
    if (c != EOF) ungetc(c, stdin);
    buf[n] = '\0';
    v = strtoll(buf, NULL, 10);
    if (digits > 12 || v < -2147483648LL || v > 2147483647LL) {
        fprintf(stderr, "%s: number out of range: \"%s\"\n", PROG, buf);
        exit(1);
    }
    return (int)v;
}

int main(void)
{
    int op, a, b, r = 0;
    printf("\nEnter a algebraic operation:");
    fflush(stdout);
    { char ch; if (scanf(" %c", &ch) != 1) fail("unexpected end of input"); op = ch; }
    printf("a:");
    fflush(stdout);
    a = read_int();
    printf("\nb:");
    fflush(stdout);
    b = read_int();
    switch (op) {
    case '*': r = (int)((unsigned)a * (unsigned)b); break;
    case '/':
        if (b == 0) fail("division by zero");
        r = (a == INT_MIN && b == -1) ? INT_MIN : a / b;
        break;
    case '-': r = (int)((unsigned)a - (unsigned)b); break;
    case '+': r = (int)((unsigned)a + (unsigned)b); break;
    default: return 0;
    }
    printf("\n%d%c%d=%d", a, op, b, r);
    return 0;
}
