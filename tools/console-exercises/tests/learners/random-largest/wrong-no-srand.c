/* WRONG: srand is left out, so every run draws the same ten numbers. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>

/* Prints ten numbers from 0 to 99 and the largest of them, then waits for a key if standard input
   is a terminal. */
static void wait_key(void)
{
    struct termios old, raw;
    fflush(stdout);
    if (tcgetattr(STDIN_FILENO, &old) != 0)
        return;
    raw = old;
    /* Without ICANON, read returns at the first key instead of after Enter. */
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char c;
    if (read(STDIN_FILENO, &c, 1) < 0) { }
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
}

static int randmax(int max, int v) { return v > max ? v : max; }

int main(void)
{
    /* 0 works as the start because no drawn number is negative. */
    int max = 0;
    for (int i = 0; i < 10; i++) {
        int n = rand() % 100;
        printf("%d\n", n);
        max = randmax(max, n);
    }
    printf("En buyuk deger = %d\n", max);
    wait_key();
    return 0;
}
