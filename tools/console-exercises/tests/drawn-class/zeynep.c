/* random-largest: wrong. Fault: randmax is called with 9, so the tenth number is never compared. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>
int randmax(int a[], int n)
{
    /* Starting at 0 suits draws of 0 to 99; an empty or all-negative array also gives 0. */
    int i, max = 0;
    for (i = 0; i < n; i++)
        if (a[i] > max) max = a[i];
    return max;
}
int main(void)
{
    int a[10], i;
    struct termios old, raw;
    srand((unsigned)time(NULL));
    for (i = 0; i < 10; i++) {
        a[i] = rand() % 100;
        printf("%d\n", a[i]);
    }
    printf("En buyuk deger = %d\n", randmax(a, 9));
    /* Piped output is fully buffered, so without this the text would appear only after the key. */
    fflush(stdout);
    /* Fails when input is no terminal; the wait is then skipped. */
    if (tcgetattr(0, &old) == 0) {
        raw = old;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(0, TCSANOW, &raw);
        getchar();
        tcsetattr(0, TCSANOW, &old);
    }
    return 0;
}
