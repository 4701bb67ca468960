/* text-length: right, counting letters, not bytes, on a UTF-8 terminal: the page's array holds
   39 characters and "every character counts"; a Turkish letter (two UTF-8 bytes) is one
   character as in Windows-1254. Cut to 39 characters with a warning. No final line break. */
#include <stdio.h>
#define PROG "text-length"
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

int main(void)
{
    char text[4 * 39 + 1];
    int len;
    printf("Enter a text:");
    fflush(stdout);
    len = read_line_chars(text, sizeof text, 39);
    if (len < 0) {
        fprintf(stderr, "%s: unexpected end of input\n", PROG);
        return 1;
    }
    printf("Length of");
    puts(text);
    printf(" : %d", len);
    return 0;
}
