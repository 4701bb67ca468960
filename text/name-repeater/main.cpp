// Writes a typed name 99 times, each copy on a line of its own.
#include "console.hpp"

int main()
{
    char name[30];
    console::print("Enter your name:");
    console::read_line(name);
    for (int i = 1; i <= 99; ++i) {
        console::print("\n%s", name);
    }
    return 0;
}
