/* odd-even-sums: wrong. Fault: the empty line before the sums is left out. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#define PROG "odd-even-sums"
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
    int count, i, number;
    unsigned cift = 0, tek = 0;
    printf("How many numbers are there?");
    fflush(stdout);
    count = read_int();
    for (i = 0; i < count; i++) {
        printf("Enter a number");
        fflush(stdout);
        number = read_int();
        if (number & 1) tek += (unsigned)number;
        else cift += (unsigned)number;
    }
    printf("cift sayilarin toplami:%d", (int)cift);
    printf("\ntek sayilarin toplami:%d", (int)tek);
    return 0;
}
