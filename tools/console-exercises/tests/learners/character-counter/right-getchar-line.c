/* character-counter: right. The sentence (at most 9 characters, 10-byte array) read as a
   line without its Enter; a longer one cut to 9 with a warning. Counts all characters and the
   blanks in one loop up to the zero byte, then waits for Enter (getchar; end of input ends it).
   Counting is by bytes (a Turkish letter typed on a UTF-8 terminal counts as two). */
#include <stdio.h>
#define PROG "character-counter"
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
    char s[10];
    int i, j = 0;
    printf("\nEnter a sentence : ");
    fflush(stdout);
    if (!read_line(s, sizeof s)) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    for (i = 0; s[i] != '\0'; i++)
        if (s[i] == ' ') j++;
    printf("\n%dcharacter(s)\n%dspace(s)", i, j);
    getchar();
    return 0;
}
