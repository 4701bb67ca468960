// Writes the largest element of a global array of ten integers, found by a function.
#include "console.hpp"

int A[10] = {80, 5, 16, 3, 90, 7, 8, 0, 6, 2};

// The value of `max` on entry is never read: the scan starts from the first element, so the
// result is right for negative values too.
int enbuyuk(int max)
{
    max = A[0];
    for (int i = 0; i <= 9; ++i) {
        if (A[i] > max) {
            max = A[i];
        }
    }
    return max;
}

int main()
{
    console::print("Dizinin en buyuk elemani : %d", enbuyuk(0));
    return 0;
}
