/* WRONG: the result line is written on standard error (fprintf(stderr)). */
#include <stdio.h>
#include <string.h>

/* Counts how many bytes of a typed sentence equal a typed letter, repeating until that letter is 0
   or input ends. */
int main(void)
{
    char s[100];
    int letter;
    do {
        printf("\nEnter a sentence : ");
        fflush(stdout);
        if (!fgets(s, sizeof s, stdin))
            return 0;
        size_t n = strlen(s);
        if (n > 0 && s[n - 1] == '\n')
            s[--n] = '\0';
        else {
            int c, cut = 0;
            /* Without a newline in s, the rest of the line must be drained or it would be read as
               the letter; a 99-byte sentence leaves just its newline, so cut stays 0. */
            while ((c = getchar()) != '\n' && c != EOF)
                cut = 1;
            if (cut)
                fprintf(stderr, "letter-counter: line too long, cut to 99 characters\n");
        }
        printf("\nEnter a letter : ");
        fflush(stdout);
        letter = getchar();
        if (letter == EOF)
            return 0;
        /* A bare Enter is itself the letter, so draining here would swallow the next sentence. */
        if (letter != '\n') {
            int c;
            while ((c = getchar()) != '\n' && c != EOF)
                ;
        }
        int count = 0;
        for (size_t i = 0; s[i] != '\0'; i++)
            if (s[i] == letter)
                count++;
        fprintf(stderr, "Girilen cumlede %c karakteri %d kez kullanilmaktadir.", letter, count);
        fflush(stdout);
    } while (letter != '0');
    return 0;
}
