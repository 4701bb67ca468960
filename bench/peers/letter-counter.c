/* The letter counter, as a user would write it with the C library's stdio: the yardstick for
 * letter-counter's streaming speed. Measuring only; it is not one of the suite's programs. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char cumle[100];
    char ch = '\0';
    int at_line_start = 1;
    for (;;) {
        printf("\nEnter a sentence : ");
        /* fflush(stdin) drops nothing from a pipe: drop the rest of the letter's line by hand. */
        if (!at_line_start) {
            int c = 0;
            while ((c = getchar()) != '\n' && c != EOF) {
            }
        }
        if (fgets(cumle, sizeof cumle, stdin) == NULL) {
            return 0;
        }
        cumle[strcspn(cumle, "\n")] = '\0';
        printf("\nEnter a letter : ");
        if (scanf("%c", &ch) != 1) {
            return 0;
        }
        at_line_start = ch == '\n';
        int say = 0;
        for (int j = 0; cumle[j] != '\0'; ++j) {
            if (cumle[j] == ch) {
                ++say;
            }
        }
        printf("Girilen cumlede %c karakteri %d kez kullanilmaktadir.", ch, say);
        if (ch == '0') {
            return 0;
        }
    }
}
