// Keeps a running sum of typed integers and writes it after each one, for as long as input comes.
#include "console.hpp"
#include "wrapping.hpp"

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
            // The line that holds no number is dropped, nothing is added, and the prompt comes again.
            console::skip_line();
            console::warn("%s",
                          got == console::status::out_of_range ? "number out of range" : "not a number");
            continue;
        }
        sum = wrapping::add(sum, number);
        console::print("Sum:%d\n", sum);
    }
}
