/* The frequency table, as a user would write it with the C library's stdio and a key wait by
 * termios: the yardstick for most-frequent-value's start-up and memory. Measuring only; it is not
 * one of the suite's programs. */
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

static int indis = 0;

static int enbuyuk(const int *dizi, int boyut)
{
    int max = dizi[0];
    for (int j = 0; j < boyut; ++j) {
        if (dizi[j] > max) {
            max = dizi[j];
        }
    }
    return max;
}

static int frekans(const int *dizi, int boyut)
{
    int d[20] = {0};
    indis = 0;
    for (int j = 0; j < boyut; ++j) {
        for (int k = 0; k < boyut; ++k) {
            if (dizi[j] == dizi[k]) {
                ++d[j];
            }
        }
    }
    int encok = d[0];
    for (int j = 0; j < boyut; ++j) {
        if (d[j] > encok) {
            encok = d[j];
            indis = j;
        }
    }
    return encok;
}

/* One key, without echo and without Enter, on a terminal; nothing otherwise. */
static void wait_for_key(void)
{
    struct termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) {
        return;
    }
    fflush(stdout);
    struct termios raw = saved;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    if (read(STDIN_FILENO, &key, 1) < 0) {
        key = 0;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

int main(void)
{
    const int A[20] = {1, 2, 3, 3, 3, 3, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 9};

    printf("%s%13s\n", "Element", "value");
    for (int i = 0; i <= 19; ++i) {
        printf("%7d%13d\n", i, A[i]);
    }
    printf("En buyuk deger = %d\n", enbuyuk(A, 20));
    const int count = frekans(A, 20);
    printf("En cok tekrar eden %d sayisi : %d\n", A[indis], count);
    wait_for_key();
    return 0;
}
