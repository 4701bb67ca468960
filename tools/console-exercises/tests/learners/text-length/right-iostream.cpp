// text-length: right, C++ getline into char[40] (cin.getline); an overlong line is cut to 39
// and the rest dropped (no warning). Final line break: none, as the page says.
#include <cstring>
#include <iostream>
#include <limits>
int main()
{
    char text[40];
    std::cout << "Enter a text:" << std::flush;
    if (!std::cin.getline(text, 40)) {
        if (std::cin.eof() && text[0] == '\0')
            return 1;
        std::cin.clear();
        std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    std::cout << "Length of" << text << '\n' << " : " << std::strlen(text) << std::flush;
    return 0;
}
