// random-largest: wrong, C++. Fault: the largest is looked for among the first nine numbers
// only (i < 9), so a tenth number larger than all the others is missed. The numbers come from
// mt19937 seeded with the time, as srand(time(NULL)) would seed rand().
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <iostream>
#include <random>

int main()
{
    std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_int_distribution<int> number(0, 99);
    int a[10];
    for (int i = 0; i < 10; i++) {
        a[i] = number(generator);
        std::cout << a[i] << '\n';
    }
    int largest = a[0];
    for (int i = 1; i < 9; i++)
        if (a[i] > largest)
            largest = a[i];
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
