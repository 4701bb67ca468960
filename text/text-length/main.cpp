// Writes a typed text back together with its length.
#include <cstring>

#include "console.hpp"

int main()
{
    char text[40];
    console::print("Enter a text:");
    console::read_line(text);
    const int i = static_cast<int>(std::strlen(text));
    console::print("Length of");
    console::put_line(text);
    console::print(" : %d", i);
    return 0;
}
