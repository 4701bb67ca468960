/* word-initials, wrong: the key wait leaves ECHO on, so the key pressed shows */
#include <stdio.h>
#include <string.h>
#include <termios.h>

/* One letter, all of its UTF-8 bytes. */
static void put_letter(const char *p)
{
    do
        putchar(*p++);
    while ((*p & 0xC0) == 0x80);
}

static void wait_for_key(void)
{
    struct termios saved, raw;

    fflush(stdout);
    tcgetattr(0, &saved);
    raw = saved;
    raw.c_lflag &= ~ICANON;
    tcsetattr(0, TCSAFLUSH, &raw);
    getchar();
    tcsetattr(0, TCSANOW, &saved);
}

int main(void)
{
    char text[80];

    printf("Please enter a text : ");
    if (fgets(text, sizeof text, stdin) == NULL)
        return 1;
    text[strcspn(text, "\n")] = '\0';
    put_letter(text);
    for (size_t i = 0; text[i] != '\0'; i++)
        if (text[i] == ' ')
            put_letter(text + i + 1);
    wait_for_key();
    return 0;
}
