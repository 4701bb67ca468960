/* letter-counter: wrong. Fault: the prompts written with fprintf(stderr, ...): unbuffered, they
   come before what standard output still holds (the count line has no line break). */
#include <stdio.h>
#define PROG "letter-counter"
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
    char cumle[100];
    int harf, i, n, c;
    do {
        fprintf(stderr, "\nEnter a sentence : ");
        fflush(stdout);
        if (!read_line(cumle, sizeof cumle)) return 0;
        fprintf(stderr, "\nEnter a letter : ");
        fflush(stdout);
        harf = getchar();
        if (harf == EOF) return 0;
        if (harf != '\n')
            while ((c = getchar()) != '\n' && c != EOF) ;
        for (i = 0, n = 0; cumle[i] != '\0'; i++)
            if (cumle[i] == harf) n++;
        printf("Girilen cumlede %c karakteri %d kez kullanilmaktadir.", harf, n);
    } while (harf != '0');
    return 0;
}
