/* name-repeater: wrong. Fault: "%s\n" instead of "\n%s": no empty line after the prompt, and a final line break. */
#include <stdio.h>
#define PROG "name-repeater"
/* Reads one line without its line break into buf (size bytes: at most size-1 characters).
   A longer line is cut, the rest of it dropped, with a warning. Returns 0 at the end of input
   before the line. */
static int read_line(char *buf, int size)
{
    int c, n = 0, cut = 0;
    c = getchar();
    if (c == EOF) return 0;
    while (c != EOF && c != '\n') {
        if (n < size - 1) buf[n++] = (char)c;
        else cut = 1;
        c = getchar();
    }
    buf[n] = '\0';
    if (cut) fprintf(stderr, "%s: line too long, cut to %d characters\n", PROG, size - 1);
    return 1;
}

int main(void)
{
    char name[30];
    int i;
    printf("Enter your name:");
    fflush(stdout);
    if (!read_line(name, sizeof name)) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    for (i = 1; i <= 99; i++)
        printf("%s\n", name);
    return 0;
}
