// Counts the decimal digits of a typed integer by dividing it by 10 until nothing is left.
#include "console.hpp"

int main()
{
    int sayi = 0;
    int basamaksayisi = 0;

    console::print("Enter a number : ");
    console::read(sayi);
    // Division truncates toward zero, so a negative number loses a digit each pass as well, and 0
    // has no digits to count.
    while (sayi != 0) {
        sayi = sayi / 10;
        ++basamaksayisi;
    }
    console::print("Basamak Sayisi : %d", basamaksayisi);
    return 0;
}
