// endless-sum: right, C++ iostream; end of input ends it with status 0 (a word is not handled as
// the library does). Writes a line break at the end of input (page leaves it open).
#include <iostream>
int main()
{
    int n;
    unsigned sum = 0;
    for (;;) {
        std::cout << "Enter a number:" << std::flush;
        if (!(std::cin >> n)) {
            std::cout << '\n';
            return 0;
        }
        sum += static_cast<unsigned>(n);
        std::cout << "Sum:" << static_cast<int>(sum) << '\n';
    }
}
