// The dialogue table of the text programs.
#include <string>
#include <vector>

#include "dialogues.hpp"

namespace {

using support::dialogue;
using namespace std::string_literals;

const std::string sentence_prompt = "\nEnter a sentence : ";
const std::string letter_prompt = "\nEnter a letter : ";

// One whole cycle of the letter counter, as it writes it.
std::string cycle(const std::string& letter, int count)
{
    return sentence_prompt + letter_prompt + "Girilen cumlede " + letter + " karakteri " +
           std::to_string(count) + " kez kullanilmaktadir.";
}

std::string times(int count, const std::string& text)
{
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

const std::vector<dialogue> text = {
    // letter-counter
    {"letter_counter_two_cycles", "letter-counter", "bir iki uc\ni\n10 20 30\n0\n",
     cycle("i", 3) + cycle("0", 3)},
    // The rest of a letter's line is not the next sentence, letters are case-sensitive, and input
    // that ends at the sentence ends the cycles quietly.
    {"letter_counter_case_and_rest_of_line", "letter-counter", "Merhaba\naM\nMerhaba\nM 0\nMerhaba\nm0\n",
     cycle("a", 2) + cycle("M", 1) + cycle("m", 0) + sentence_prompt, 0, "", "exercise"},
    // Enter alone is the letter line break; an empty sentence counts nothing; a 0 that does not
    // occur still ends the program.
    {"letter_counter_enter_empty_sentence_absent_zero", "letter-counter", "abc\n\n\na\na b c\n \nxyz\n0\n",
     cycle("\n", 0) + cycle("a", 0) + cycle(" ", 2) + cycle("0", 0)},
    {"letter_counter_turkish_letters", "letter-counter", "güzel gün\nü\nışık\nı\nışık\nI\n",
     cycle("ü", 2) + cycle("ı", 2) + cycle("I", 0) + sentence_prompt},
    {"letter_counter_input_ends_at_letter", "letter-counter", "abc\n", sentence_prompt + letter_prompt, 0, "",
     "exercise"},
    {"letter_counter_input_ends_without_line_break", "letter-counter", "aaa\na",
     cycle("a", 3) + sentence_prompt},
    // The longest sentence the page allows, 99 characters, is counted whole.
    {"letter_counter_longest_sentence", "letter-counter", times(33, "ab ") + "\nb\n0\n0\n",
     cycle("b", 33) + cycle("0", 1)},
    {"letter_counter_long_sentence", "letter-counter",
     times(100, "a") + "bbb\na\n" + times(99, "b") + "\nb\n",
     cycle("a", 99) + cycle("b", 99) + sentence_prompt, 0,
     "letter-counter: line too long, cut to 99 characters\n"},

    // text-length
    {"text_length_word", "text-length", "merhaba\n", "Enter a text:Length ofmerhaba\n : 7"},
    {"text_length_empty", "text-length", "\n", "Enter a text:Length of\n : 0"},
    // The longest text the page allows, 39 characters, is kept whole.
    {"text_length_longest_text", "text-length", "Bir iki uc dort bes alti yedi sekiz ...\n",
     "Enter a text:Length ofBir iki uc dort bes alti yedi sekiz ...\n : 39"},
    {"text_length_blanks_and_turkish_letters", "text-length", "ışık güzel\n",
     "Enter a text:Length ofışık güzel\n : 10"},
    {"text_length_long_line", "text-length", times(39, "x") + "yyyyy\n",
     "Enter a text:Length of" + times(39, "x") + "\n : 39", 0,
     "text-length: line too long, cut to 39 characters\n"},
    {"text_length_input_ends", "text-length", "", "Enter a text:", 1,
     "text-length: unexpected end of input\n"},

    // character-counter
    {"character_counter_sentence", "character-counter", "iki uc\n\n",
     "\nEnter a sentence : \n6character(s)\n1space(s)"},
    // The longest sentence the page allows, nine characters.
    {"character_counter_nine_with_four_blanks", "character-counter", "a b c d e\n\n",
     "\nEnter a sentence : \n9character(s)\n4space(s)"},
    // The end of input satisfies the final wait.
    {"character_counter_input_ends_at_the_wait", "character-counter", "iki uc\n",
     "\nEnter a sentence : \n6character(s)\n1space(s)"},
    {"character_counter_outer_blanks_and_tab", "character-counter", " a\tb \n\n",
     "\nEnter a sentence : \n5character(s)\n2space(s)"},
    {"character_counter_empty", "character-counter", "\n\n",
     "\nEnter a sentence : \n0character(s)\n0space(s)"},
    {"character_counter_long_line", "character-counter", "ab cd ef gh ij\n\n",
     "\nEnter a sentence : \n9character(s)\n3space(s)", 0,
     "character-counter: line too long, cut to 9 characters\n"},
    {"character_counter_input_ends", "character-counter", "", "\nEnter a sentence : ", 1,
     "character-counter: unexpected end of input\n"},

    // textgauge reads nothing, so input changes nothing.
    {"textgauge_run", "textgauge", "", "26\n3\nEsit degildir."},

    // name-repeater
    {"name_repeater_name", "name-repeater", "Ali\n", "Enter your name:" + times(99, "\nAli")},
    {"name_repeater_empty", "name-repeater", "\n", "Enter your name:" + times(99, "\n")},
    // The whole line is the name, blanks included, up to the 29 characters the page allows.
    {"name_repeater_name_with_blanks", "name-repeater", "Ali Veli  Can Deniz Ece Filiz\n",
     "Enter your name:" + times(99, "\nAli Veli  Can Deniz Ece Filiz")},
    {"name_repeater_whole_line", "name-repeater", "Ayşe Gül Öztürk\n",
     "Enter your name:" + times(99, "\nAyşe Gül Öztürk")},
    {"name_repeater_long_line", "name-repeater", times(29, "n") + "ame\n",
     "Enter your name:" + times(99, "\n" + times(29, "n")), 0,
     "name-repeater: line too long, cut to 29 characters\n"},
    {"name_repeater_input_ends", "name-repeater", "", "Enter your name:", 1,
     "name-repeater: unexpected end of input\n"},

    // uppercase-converter
    {"uppercase_ascii", "uppercase-converter", "Merhaba dunya 12!\n",
     "Please enter a text : MERHABA DUNYA 12!"},
    {"uppercase_turkish_letters_stay", "uppercase-converter", "ışık güzel çöğ\n",
     "Please enter a text : ışıK GüZEL çöğ"},
    {"uppercase_range_ends", "uppercase-converter", "`az{|}~@AZ\x7f\n",
     "Please enter a text : `AZ{|}~@AZ\x7f"},
    {"uppercase_empty", "uppercase-converter", "\n", "Please enter a text : "},
    // The longest text the page allows, 29 characters.
    {"uppercase_longest_text", "uppercase-converter", "abcdefghijklmnopqrstuvwxyz ab\n",
     "Please enter a text : ABCDEFGHIJKLMNOPQRSTUVWXYZ AB"},
    // U+0080 has no Windows-1254 byte: it reads as ?, and is not taken for the byte 0x80 (€).
    {"uppercase_character_outside_the_code_page", "uppercase-converter",
     "a\xc2\x80"
     "b\n",
     "Please enter a text : A?B"},
    {"uppercase_long_line", "uppercase-converter", times(30, "ab") + "\n",
     "Please enter a text : " + times(14, "AB") + "A", 0,
     "uppercase-converter: line too long, cut to 29 characters\n"},
    {"uppercase_input_ends", "uppercase-converter", "", "Please enter a text : ", 1,
     "uppercase-converter: unexpected end of input\n"},

    // word-initials
    {"initials_words", "word-initials", "bugun hava cok guzel\n", "Please enter a text : bhcg"},
    {"initials_letters", "word-initials", "a b c\n", "Please enter a text : abc"},
    {"initials_two_blanks", "word-initials", "ali  veli\n", "Please enter a text : a v"},
    {"initials_trailing_blank", "word-initials", "ali \n", "Please enter a text : a\0"s},
    {"initials_leading_blank", "word-initials", " ali\n", "Please enter a text :  a"},
    {"initials_empty", "word-initials", "\n", "Please enter a text : \0"s},
    {"initials_one_word", "word-initials", "merhaba\n", "Please enter a text : m"},
    // The longest text the page allows, 29 characters.
    {"initials_longest_text", "word-initials", "a b c d e f g h i j k l m n o\n",
     "Please enter a text : abcdefghijklmno"},
    {"initials_turkish_letters", "word-initials", "çok güzel ışık\n", "Please enter a text : çgı"},
    {"initials_long_line", "word-initials", "a b c d e f g h i j k l m n o p\n",
     "Please enter a text : abcdefghijklmno", 0, "word-initials: line too long, cut to 29 characters\n"},
    // The 29th character is a blank: what follows it is the terminator of the cut text.
    {"initials_long_line_cut_after_blank", "word-initials", "y" + times(14, "x ") + "zz\n",
     "Please enter a text : y" + times(13, "x") + "\0"s, 0,
     "word-initials: line too long, cut to 29 characters\n"},
    {"initials_input_ends", "word-initials", "", "Please enter a text : ", 1,
     "word-initials: unexpected end of input\n"},
};

}  // namespace

namespace support {

std::vector<dialogue> text_dialogues()
{
    return text;
}

}  // namespace support
