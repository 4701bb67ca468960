/* five-number-sum: wrong. Fault: no blank after "=" in the prompt ("1.sayi ="). */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#define PROG "five-number-sum"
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
    int sayilar[5], n;
    unsigned toplam = 0;
    for (n = 1; n <= 5; n++) {
        printf("%d.sayi =", n);
        fflush(stdout);
        sayilar[n - 1] = read_int();
        toplam += (unsigned)sayilar[n - 1];
    }
    printf("Sum is %d", (int)toplam);
    return 0;
}
