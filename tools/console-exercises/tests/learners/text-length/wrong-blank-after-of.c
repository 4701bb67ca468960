/* text-length: wrong. Fault: a blank after "Length of" that the page says is not there. */
#include <stdio.h>
#include <string.h>
#define PROG "text-length"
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
    char text[40];
    printf("Enter a text:");
    fflush(stdout);
    if (!read_line(text, sizeof text)) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    printf("Length of ");
    puts(text);
    printf(" : %d", (int)strlen(text));
    return 0;
}
