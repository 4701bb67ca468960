// Counts the characters and the blanks of a short sentence, then waits for Enter.
#include "console.hpp"

int main()
{
    char kelime[10] = {};
    int i = 0;
    int j = 0;
    console::print("\nEnter a sentence : ");
    console::read_line(kelime);
    for (i = 0; kelime[i] != '\0'; ++i) {
        if (kelime[i] == ' ') {
            ++j;
        }
    }
    console::print("\n%dcharacter(s)", i);
    console::print("\n%dspace(s)", j);
    console::get_char();  // holds the results on the screen until Enter
    return 0;
}
