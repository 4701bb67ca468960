/* power-function: wrong. Fault: the rule "an exponent above 10000: the exponent must be 10000
   or less, status 1" ignored; the recursion goes on and a result is written. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#define PROG "power-function"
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

int taban, us;
unsigned power(int t, int u)
{
    if (u == 1) return (unsigned)t;
    return (unsigned)t * power(t, u - 1);
}
int main(void)
{
    printf("Enter first number : ");
    fflush(stdout);
    taban = read_int();
    printf("Enter second number :");
    fflush(stdout);
    us = read_int();
    if (us < 1) fail("the exponent must be 1 or more");
    printf("Pow(x,y) = %d", (int)power(taban, us));
    return 0;
}
