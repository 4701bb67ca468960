/* character-counter: wrong. Fault: the line break fgets keeps is counted as a character (7character(s) for "iki uc"). */
#include <stdio.h>
#include <string.h>
int main(void)
{
    char s[10];
    int i, j = 0, c;
    printf("\nEnter a sentence : ");
    if (fgets(s, sizeof s, stdin) == NULL) return 1;
    if (!strchr(s, '\n')) while ((c = getchar()) != '\n' && c != EOF) ;
    for (i = 0; s[i]; i++) if (s[i] == ' ') j++;
    printf("\n%dcharacter(s)\n%dspace(s)", i, j);
    getchar();
    return 0;
}
