/* word-initials: wrong. Fault: skips a blank after a blank and the end (writes only letters), where the page writes whatever follows each blank. */
#include <stdio.h>
#include <termios.h>
#include <unistd.h>
#define PROG "word-initials"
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

/* One key, without echo and without Enter (termios: no ICANON, no ECHO), settings restored
   after. Not a terminal, or the end of input: returns at once. */
static void wait_key(void)
{
    struct termios old, raw;
    char c;
    fflush(stdout);
    if (tcgetattr(STDIN_FILENO, &old) != 0) return;
    raw = old;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (read(STDIN_FILENO, &c, 1) < 0) { /* nothing to do */ }
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
}

int main(void)
{
    char kelime[30];
    int i;
    printf("Please enter a text : ");
    fflush(stdout);
    if (!read_line(kelime, sizeof kelime)) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    putchar(kelime[0]);
    for (i = 0; kelime[i] != '\0'; i++)
        if (kelime[i] == ' ' && kelime[i + 1] != ' ' && kelime[i + 1] != '\0')
            putchar(kelime[i + 1]);
    wait_key();
    return 0;
}
