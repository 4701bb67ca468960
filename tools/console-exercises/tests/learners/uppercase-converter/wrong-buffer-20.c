/* uppercase-converter: wrong. Fault: a 20-byte array, too short for the 29 characters the page allows. */
#include <stdio.h>
#define PROG "uppercase-converter"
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
    char text[20];
    int i;
    printf("Please enter a text : ");
    fflush(stdout);
    if (!read_line(text, sizeof text)) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    for (i = 0; text[i] != '\0'; i++)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = text[i] - 32;
    printf("%s", text);
    return 0;
}
