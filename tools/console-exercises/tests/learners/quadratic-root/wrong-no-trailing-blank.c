/* quadratic-root: wrong. Fault: the prompt ends "equation :" without the blank the page says it ends with. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include <math.h>
#define PROG "quadratic-root"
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

int kokdelta(int a, int b, int c)
{
    int delta = (int)((unsigned)b * (unsigned)b - 4u * (unsigned)a * (unsigned)c);
    int ikia = (int)(2u * (unsigned)a);
    int kok, x1, x2;
    if (ikia == 0) fail("division by zero: 2*a is 0");
    if (delta < 0) fail("no real root");
    kok = (int)sqrt((double)delta);
    x1 = (int)((unsigned)-b + (unsigned)kok) / ikia;
    x2 = (int)((unsigned)-b - (unsigned)kok) / ikia;
    if (x1 > 0) return x1;
    if (x2 > 0) return x2;
    fail("no positive root");
    return 0;
}
int main(void)
{
    int a, b, c;
    printf("Please enter three numbers for equation :\n");
    fflush(stdout);
    a = read_int();
    b = read_int();
    c = read_int();
    printf("a.x^2 + b.x + c denkleminin koku : %d", kokdelta(a, b, c));
    return 0;
}
