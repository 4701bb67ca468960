// Finds the largest and the smallest of ten built-in integers in one pass, writes them on two
// lines and waits for the user to press Enter.
#include "console.hpp"

int main()
{
    const int numbers[10] = {1, 6, 78, 85, -999, 29, 65, 36, 73, 999};

    // Both start from the first element, so negative values are found as such.
    int max = numbers[0];
    int min = numbers[0];
    for (int i = 0; i <= 9; ++i) {
        if (numbers[i] > max) {
            max = numbers[i];
        }
        if (numbers[i] < min) {
            min = numbers[i];
        }
    }
    console::print("%d\n%d\n", max, min);
    console::get_char();
    return 0;
}
