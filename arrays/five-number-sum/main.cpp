// Asks for five integers under numbered prompts and writes their sum, which wraps around at the
// 32-bit limits.
#include "console.hpp"

int main()
{
    int sayilar[5] = {};
    int toplam = 0;

    for (int i = 1; i <= 5; ++i) {
        console::print("%d.sayi = ", i);
        console::read(sayilar[i - 1]);
        toplam += sayilar[i - 1];
    }
    console::print("Sum is %d", toplam);
    return 0;
}
