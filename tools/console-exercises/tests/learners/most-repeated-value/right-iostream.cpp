// most-repeated-value: right, C++ iostream with termios for the key wait.
// Page leaves open the line break after the last line before the key wait; chosen: written.
#include <termios.h>
#include <unistd.h>
#include <cstdio>
#include <iomanip>
#include <iostream>
// Second result of frekans: the index of the most frequent value, valid only after that call.
int indis;
int enbuyuk(const int* dizi, int boyut)
{
    int m = dizi[0];
    for (int i = 1; i < boyut; i++)
        if (dizi[i] > m)
            m = dizi[i];
    return m;
}
int frekans(const int* dizi, int boyut)
{
    // One count per position, so boyut may be at most 20.
    int d[20] = {0}, best = 0;
    for (int j = 0; j < boyut; j++)
        for (int i = 0; i < boyut; i++)
            if (dizi[i] == dizi[j])
                d[j]++;
    // Strict > keeps the first position on a tie. Here d[0] to d[9] are all 10, so indis stays 0
    // and names the value 7.
    for (int j = 0; j < boyut; j++)
        if (d[j] > best) {
            best = d[j];
            indis = j;
        }
    return best;
}
int main()
{
    int dizi[20] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2, 2, 11, 11, 11, 11, 11, 11, 11, 0};
    std::cout << "Element        value\n";
    for (int i = 0; i < 20; i++)
        std::cout << std::setw(7) << i << std::setw(13) << dizi[i] << '\n';
    std::cout << "En buyuk deger = " << enbuyuk(dizi, 20) << '\n';
    int n = frekans(dizi, 20);
    std::cout << "En cok tekrar eden " << dizi[indis] << " sayisi " << n << " defa tekrar ediyor.\n";
    // read() below bypasses std::cin, so nothing else flushes the text before the wait.
    std::cout.flush();
    termios old;
    // Fails when input is not a terminal; the key wait is then skipped.
    if (tcgetattr(0, &old) == 0) {
        termios raw = old;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(0, TCSANOW, &raw);
        char c;
        (void)read(0, &c, 1);
        // Without this the terminal would stay without echo after exit.
        tcsetattr(0, TCSANOW, &old);
    }
    return 0;
}
