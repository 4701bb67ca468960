// Counts how often a letter occurs in a sentence, cycle after cycle: each cycle reads a sentence
// and a letter and reports the count; the cycle whose letter is the digit 0 is the last.
#include "console.hpp"

int say;
int j;
char cumle[100];
char ch;

int main()
{
    do {
        console::print("\nEnter a sentence : ");
        // Drops the rest of the previous letter's line, so that it is not read as the sentence.
        console::discard_input();
        // Nothing but the letter 0 ends the cycles, so the end of input ends them quietly.
        if (console::try_read_line(cumle) == console::status::end_of_input) {
            return 0;
        }
        console::print("\nEnter a letter : ");
        if (console::try_read_char(ch) == console::status::end_of_input) {
            return 0;
        }
        say = 0;
        j = 0;
        while (cumle[j] != '\0') {
            if (cumle[j] == ch) {
                ++say;
            }
            ++j;
        }
        console::print("Girilen cumlede %c karakteri %d kez kullanilmaktadir.", ch, say);
    } while (ch != '0');
    return 0;
}
