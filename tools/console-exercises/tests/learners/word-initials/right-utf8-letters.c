/* word-initials: right on a UTF-8 terminal: the first character and the one after each blank
   are written whole (a Turkish letter's two bytes), at most 29 characters (cut with a warning);
   a final blank writes the zero byte, as the page says. Then one key by termios. */
#include <stdio.h>
#include <termios.h>
#include <unistd.h>
#define PROG "word-initials"
/* UTF-8: the terminal sends a Turkish letter as two bytes; the page counts it as one
   character (as Windows-1254 does). A character is a lead byte and its continuation bytes. */
static int u8len(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }
/* Reads a line of at most maxchars characters (cut with a warning) into buf (bytes). Returns
   the number of characters, or -1 at the end of input before the line. */
static int read_line_chars(char *buf, int bufsize, int maxchars)
{
    int c, n = 0, chars = 0, cut = 0, need = 0;
    c = getchar();
    if (c == EOF) return -1;
    while (c != EOF && c != '\n') {
        if (need > 0) {                     /* continuation byte of a kept character */
            if (n < bufsize - 1) buf[n++] = (char)c;
            need--;
        } else if (chars < maxchars && n + u8len((unsigned char)c) < bufsize) {
            buf[n++] = (char)c;
            need = u8len((unsigned char)c) - 1;
            chars++;
        } else {
            cut = 1;
            need = 0;
            while ((c = getchar()) != EOF && c != '\n') ;
            break;
        }
        c = getchar();
    }
    buf[n] = '\0';
    if (cut) fprintf(stderr, "%s: line too long, cut to %d characters\n", PROG, maxchars);
    return chars;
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

static void put_char_at(const char *s)
{
    int k, len = u8len((unsigned char)s[0]);
    if (s[0] == '\0') { putchar('\0'); return; }
    for (k = 0; k < len && s[k] != '\0'; k++) putchar(s[k]);
}
int main(void)
{
    char kelime[4 * 29 + 1];
    int i;
    printf("Please enter a text : ");
    fflush(stdout);
    if (read_line_chars(kelime, sizeof kelime, 29) < 0) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    put_char_at(kelime);
    for (i = 0; kelime[i] != '\0'; i++)
        if (kelime[i] == ' ')
            put_char_at(kelime + i + 1);
    wait_key();
    return 0;
}
