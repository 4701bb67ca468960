/* text-length, wrong: counts bytes, where a Turkish letter is two */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char text[80];

    printf("Enter a text:");
    if (fgets(text, sizeof text, stdin) == NULL)
        text[0] = '\0';
    text[strcspn(text, "\n")] = '\0';
    printf("Length of%s\n : %d", text, (int)strlen(text));
    return 0;
}
