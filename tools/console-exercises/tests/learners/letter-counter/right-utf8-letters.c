/* letter-counter: right on a UTF-8 terminal: the letter is the first character typed, a
   Turkish letter's two bytes together; its occurrences in the sentence (at most 99 characters,
   cut with a warning) are counted byte for byte as whole characters. End of input: status 0. */
#include <stdio.h>
#include <string.h>
#define PROG "letter-counter"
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
    char cumle[4 * 99 + 1], harf[5];
    int i, n, c, k, len;
    do {
        printf("\nEnter a sentence : ");
        fflush(stdout);
        if (read_line_chars(cumle, sizeof cumle, 99) < 0) return 0;
        printf("\nEnter a letter : ");
        fflush(stdout);
        c = getchar();
        if (c == EOF) return 0;
        harf[0] = (char)c;
        len = u8len((unsigned char)c);
        for (k = 1; k < len; k++) { c = getchar(); if (c == EOF || c == '\n') break; harf[k] = (char)c; }
        harf[k] = '\0';
        len = k;
        if (harf[0] != '\n' && c != '\n')
            while ((c = getchar()) != '\n' && c != EOF) ;
        for (i = 0, n = 0; cumle[i] != '\0'; i += u8len((unsigned char)cumle[i]))
            if (strncmp(cumle + i, harf, len) == 0) n++;
        printf("Girilen cumlede %s karakteri %d kez kullanilmaktadir.", harf, n);
    } while (strcmp(harf, "0") != 0);
    return 0;
}
