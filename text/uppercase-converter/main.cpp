// Turns the letters a to z of a typed text into capitals and writes the text back; every other
// character, the Turkish letters among them, stays as it is.
#include <cstddef>
#include <cstring>

#include "console.hpp"

int main()
{
    char a[30];
    console::print("Please enter a text : ");
    console::read_line(a);
    for (std::size_t i = 0; i <= std::strlen(a); ++i) {
        if (a[i] >= 'a' && a[i] <= 'z') {
            a[i] -= 'a' - 'A';
        }
    }
    console::print("%s", a);
    return 0;
}
