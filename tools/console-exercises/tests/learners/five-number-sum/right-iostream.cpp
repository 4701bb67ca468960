// five-number-sum: right, C++ iostream (exercise rows only; bad input not as the library does).
// Sum wraps via unsigned. No final line break (page).
#include <iostream>
int main()
{
    int sayilar[5];
    unsigned toplam = 0;
    for (int n = 1; n <= 5; n++) {
        std::cout << n << ".sayi = " << std::flush;
        if (!(std::cin >> sayilar[n - 1]))
            return 1;
        toplam += static_cast<unsigned>(sayilar[n - 1]);
    }
    std::cout << "Sum is " << static_cast<int>(toplam) << std::flush;
    return 0;
}
