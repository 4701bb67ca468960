// Writes the first character of a typed text and the character after each of its blanks, then
// waits for a key. A blank at the very end writes the text's terminator, a zero byte.
#include <cstddef>
#include <cstring>

#include "console.hpp"

int main()
{
    char kelime[30];
    console::print("Please enter a text : ");
    console::read_line(kelime);
    console::put_char(kelime[0]);
    for (std::size_t i = 0; i <= std::strlen(kelime); ++i) {
        if (kelime[i] == ' ') {
            console::put_char(kelime[i + 1]);
        }
    }
    console::wait_for_key();
    return 0;
}
