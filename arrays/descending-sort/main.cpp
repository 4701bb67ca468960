// Sorts ten built-in integers into descending order by an exchange sort, writing each value as
// soon as its position is settled.
#include "console.hpp"

int main()
{
    int values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    for (int i = 0; i <= 9; ++i) {
        // After this pass values[i] is the largest of what stood in positions i to 9, and no
        // later pass touches it. Equal values are never exchanged.
        for (int j = i + 1; j <= 9; ++j) {
            if (values[i] < values[j]) {
                const int temp = values[i];
                values[i] = values[j];
                values[j] = temp;
            }
        }
        console::print("%d\n", values[i]);
    }
    return 0;
}
