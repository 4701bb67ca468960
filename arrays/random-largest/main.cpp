// Draws ten pseudo-random integers from 0 to 99, writes each as it is drawn, then their largest,
// and waits for a key.
#include <cstdlib>
#include <ctime>

#include "console.hpp"

int randmax()
{
    // Seeded with the time in whole seconds: two runs within one second draw the same numbers.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int max = 0;  // the values drawn are never negative
    for (int j = 0; j <= 9; ++j) {
        const int a = std::rand() % 100;
        console::print("%d\n", a);
        if (a > max) {
            max = a;
        }
    }
    console::print("En buyuk deger = %d\n", max);
    return max;
}

int main()
{
    randmax();
    console::wait_for_key();
    return 0;
}
