// Keeps a running sum of typed integers and writes it after each one, until the number 0.
#include "console.hpp"

int main()
{
    int number = 0;
    int sum = 0;

    while (true) {
        console::print("Enter a number:");
        const console::status got = console::try_read(number);
        if (got == console::status::end_of_input) {
            return 0;
        }
        if (got != console::status::stored) {
            // Nothing is added, the line that holds no number is dropped, and the prompt comes again.
            console::report(got);
            console::skip_line();
            continue;
        }
        sum += number;
        console::print("%d\n", sum);
        if (number == 0) {
            return 0;
        }
    }
}
