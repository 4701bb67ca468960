/* most-frequent-value: right. Table with %7d%13d, largest, most frequent value and its count,
   then one key read with termios (no ICANON, no ECHO), settings restored after.
   Page leaves open whether the last text line ends with a line break before the key wait
   (the transcript shows "‹key›$" on a line of its own); chosen: it does. */
#include <stdio.h>
#include <termios.h>
#include <unistd.h>
int indis;
int enbuyuk(int *dizi, int boyut)
{
    int i, m = dizi[0];
    for (i = 1; i < boyut; i++)
        if (dizi[i] > m) m = dizi[i];
    return m;
}
int frekans(int *dizi, int boyut)
{
    int d[20] = {0}, i, j, best = 0;
    for (j = 0; j < boyut; j++)
        for (i = 0; i < boyut; i++)
            if (dizi[i] == dizi[j]) d[j]++;
    for (j = 0; j < boyut; j++)
        if (d[j] > best) { best = d[j]; indis = j; }
    return best;
}
static void wait_key(void)
{
    struct termios old, raw;
    fflush(stdout);
    if (tcgetattr(STDIN_FILENO, &old) != 0) return;   /* not a terminal: return at once */
    raw = old;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1; raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    getchar();
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
}
int main(void)
{
    int dizi[20] = {1, 2, 3, 3, 3, 3, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 9};
    int i, n;
    printf("Element        value\n");
    for (i = 0; i < 20; i++) printf("%7d%13d\n", i, dizi[i]);
    printf("En buyuk deger = %d\n", enbuyuk(dizi, 20));
    n = frekans(dizi, 20);
    printf("En cok tekrar eden %d sayisi : %d\n", dizi[indis], n);
    wait_key();
    return 0;
}
