// power-function: right, C++ iostream (exercise rows; bad-number input not as the library does,
// but the exponent limits are kept). No final line break (page).
#include <iostream>
int taban, us;
unsigned power(int t, int u)
{
    return u == 1 ? static_cast<unsigned>(t) : static_cast<unsigned>(t) * power(t, u - 1);
}
int main()
{
    std::cout << "Enter first number : " << std::flush;
    if (!(std::cin >> taban))
        return 1;
    std::cout << "Enter second number :" << std::flush;
    if (!(std::cin >> us))
        return 1;
    if (us < 1) {
        std::cerr << "power-function: the exponent must be 1 or more\n";
        return 1;
    }
    if (us > 10000) {
        std::cerr << "power-function: the exponent must be 10000 or less\n";
        return 1;
    }
    std::cout << "Pow(x,y) = " << static_cast<int>(power(taban, us)) << std::flush;
    return 0;
}
