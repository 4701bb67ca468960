/* WRONG: the length is written on standard error (fprintf(stderr)). */
#include <stdio.h>
#include <string.h>

/* Echoes one typed line on stdout, then reports its length in bytes on stderr. */
int main(void)
{
    char text[40];
    printf("Enter a text:");
    fflush(stdout);
    if (!fgets(text, sizeof text, stdin)) {
        fprintf(stderr, "text-length: unexpected end of input\n");
        return 1;
    }
    size_t n = strlen(text);
    if (n > 0 && text[n - 1] == '\n')
        text[n - 1] = '\0';
    else {
        int ch, cut = 0;
        /* Drains what did not fit; after exactly 39 bytes only the newline remains, so no warning
           appears. */
        while ((ch = getchar()) != '\n' && ch != EOF)
            cut = 1;
        if (cut)
            fprintf(stderr, "text-length: line too long, cut to 39 characters\n");
    }
    printf("Length of");
    puts(text);
    /* Flushing first keeps the text ahead of the length. */
    fflush(stdout);
    fprintf(stderr, " : %d", (int)strlen(text));
    return 0;
}
