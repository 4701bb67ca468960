// Keeps a running sum of typed integers and writes it after each one, for as long as input comes.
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
        console::print("Sum:%d\n", sum);
    }
}
