// random-largest: right, C++. The numbers come from std::random_device through mt19937 (other
// numbers in every run, whatever the clock), the largest is kept as they are drawn, and the key
// is read with termios, the terminal's settings put back after it.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <random>

int main()
{
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> number(0, 99);
    int largest = 0;
    for (int i = 0; i < 10; i++) {
        const int n = number(generator);
        std::cout << n << '\n';
        if (n > largest)
            largest = n;
    }
    std::cout << "En buyuk deger = " << largest << std::endl;
    termios old{};
    if (tcgetattr(STDIN_FILENO, &old) == 0) {
        termios raw = old;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        char key;
        if (read(STDIN_FILENO, &key, 1) < 0)
            return 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
    }
    return 0;
}
