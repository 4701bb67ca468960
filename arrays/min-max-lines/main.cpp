// Finds the largest and the smallest of ten built-in integers in one pass and writes each on a
// labelled line of its own.
#include "console.hpp"

int main()
{
    const int numbers[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    // Both start from the first element, so negative values would be found as such.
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
    console::print("Maximum is %d\n", max);
    console::print("Minimum is %d\n", min);
    return 0;
}
