/* character-counter: wrong. Fault: array of 9 bytes, one too short: a 9-character sentence is cut to 8. */
#include <stdio.h>
#include <string.h>
int main(void)
{
    char s[9];
    int i, j = 0, c;
    printf("\nEnter a sentence : ");
    if (fgets(s, sizeof s, stdin) == NULL) return 1;
    if (strchr(s, '\n')) *strchr(s, '\n') = '\0';
    else while ((c = getchar()) != '\n' && c != EOF) ;
    for (i = 0; s[i]; i++) if (s[i] == ' ') j++;
    printf("\n%dcharacter(s)\n%dspace(s)", i, j);
    getchar();
    return 0;
}
