// letter-counter: right, C++ (cin.getline into char[100], cin.get for the letter, ignore for the
// rest of its line). An overlong sentence is cut to 99 and its rest dropped (no warning).
#include <iostream>
#include <limits>
int main()
{
    char cumle[100];
    char harf;
    do {
        std::cout << "\nEnter a sentence : " << std::flush;
        if (!std::cin.getline(cumle, 100)) {
            if (std::cin.eof())
                return 0;
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        std::cout << "\nEnter a letter : " << std::flush;
        if (!std::cin.get(harf))
            return 0;
        if (harf != '\n')
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        int n = 0;
        for (int i = 0; cumle[i] != '\0'; i++)
            if (cumle[i] == harf)
                n++;
        std::cout << "Girilen cumlede " << harf << " karakteri " << n << " kez kullanilmaktadir."
                  << std::flush;
    } while (harf != '0');
    return 0;
}
