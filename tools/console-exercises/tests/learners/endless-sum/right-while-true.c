/* endless-sum: right. while (1) with no exit of its own; 0 is added like any number; the end
   of input ends it quietly (status 0). Wrap via unsigned. Bad numbers: diagnostic, rest of line
   dropped, prompt again. Page leaves open whether anything is written at the end of input;
   chosen nothing (the prompt line stays unended). */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#define PROG "endless-sum"
/* Reads one 32-bit integer for a loop that goes on after bad input: returns 1 with the number,
   0 after a word or a number beyond 32 bits (diagnostic written, rest of the line dropped),
   -1 at the end of input. Digits followed by letters give the number; the letters stay. */
static int read_int_loop(int *out)
{
    char buf[80];
    int c, n = 0, digits = 0;
    long long v;
    do c = getchar(); while (c != EOF && isspace(c));
    if (c == EOF) return -1;
    if (c == '+' || c == '-') { buf[n++] = (char)c; c = getchar(); }
    while (c != EOF && isdigit(c)) { if (n < 79) buf[n++] = (char)c; digits++; c = getchar(); }
    if (digits == 0) {
        while (c != EOF && !isspace(c)) { if (n < 79) buf[n++] = (char)c; c = getchar(); }
        buf[n] = '\0';
        fprintf(stderr, "%s: not a number: \"%s\"\n", PROG, buf);
        while (c != EOF && c != '\n') c = getchar();
        return 0;
    }
    buf[n] = '\0';
    v = strtoll(buf, NULL, 10);
    if (digits > 12 || v < -2147483648LL || v > 2147483647LL) {
        fprintf(stderr, "%s: number out of range: \"%s\"\n", PROG, buf);
        while (c != EOF && c != '\n') c = getchar();
        return 0;
    }
    if (c != EOF) ungetc(c, stdin);
    *out = (int)v;
    return 1;
}

int main(void)
{
    int number, r;
    unsigned sum = 0;
    while (1) {
        printf("Enter a number:");
        fflush(stdout);
        r = read_int_loop(&number);
        if (r < 0) break;
        if (r == 0) continue;
        sum += (unsigned)number;
        printf("Sum:%d\n", (int)sum);
    }
    return 0;
}
