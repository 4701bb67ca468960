// Reads a count and then that many integers, and writes the sum of the even ones and the sum of
// the odd ones.
#include "console.hpp"

int main()
{
    int n = 0;
    int number = 0;
    int evensum = 0;
    int oddsum = 0;

    console::print("How many numbers are there?");
    console::read(n);
    // Counted from 0 so that the counter never steps past the largest n.
    for (int i = 0; i < n; ++i) {
        console::print("Enter a number");
        console::read(number);
        // The lowest bit decides, so a negative odd number is odd too.
        if ((number & 1) == 0) {
            evensum += number;
        } else {
            oddsum += number;
        }
    }
    console::print("\ncift sayilarin toplami:%d", evensum);
    console::print("\ntek sayilarin toplami:%d", oddsum);
    return 0;
}
