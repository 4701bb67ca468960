/* text-length: the length of a typed text, in letters */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char text[80];
    int length = 0;

    printf("Enter a text:");
    if (fgets(text, sizeof text, stdin) == NULL)
        text[0] = '\0';
    text[strcspn(text, "\n")] = '\0';
    for (const char *p = text; *p != '\0'; p++)
        if ((*p & 0xC0) != 0x80)
            length++;
    printf("Length of%s\n : %d", text, length);
    return 0;
}
