// The dialogue table of the arrays programs.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogues.hpp"

namespace {

using support::dialogue;

// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width)
{
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// The numbered table that both frequency reports start with.
std::string frequency_table(const std::vector<int>& values)
{
    std::string table = "Element        value\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        table += right(std::to_string(i), 7) + right(std::to_string(values[i]), 13) + "\n";
    }
    return table;
}

const std::vector<dialogue> arrays = {
    // The three extremes reports differ in data, wording and the final wait, which a piped line
    // or the end of input satisfies.
    {"array_min_max", "array-min-max", "\n", "999\n-999\n"},
    {"array_min_max_at_end_of_input", "array-min-max", "", "999\n-999\n"},
    {"min_max_report", "min-max-report", "", "Maximum is 10\nMinimum is 1"},
    {"min_max_lines", "min-max-lines", "", "Maximum is 10\nMinimum is 1\n"},
    {"array_largest", "array-largest", "", "Dizinin en buyuk elemani : 90"},
    // The frequency reports: a value found later (index 9) and one kept at index 0. Through a pipe
    // the key wait ends at once.
    {"most_frequent_value", "most-frequent-value", "",
     frequency_table({1, 2, 3, 3, 3, 3, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 9}) +
         "En buyuk deger = 9\nEn cok tekrar eden 7 sayisi : 9\n"},
    {"most_repeated_value", "most-repeated-value", "",
     frequency_table({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2, 2, 11, 11, 11, 11, 11, 11, 11, 0}) +
         "En buyuk deger = 11\nEn cok tekrar eden 7 sayisi 10 defa tekrar ediyor.\n"},
    {"descending_sort", "descending-sort", "", "10\n9\n8\n7\n6\n5\n4\n3\n2\n1\n"},
    {"five_numbers", "five-number-sum", "1\n2\n3\n4\n5\n",
     "1.sayi = 2.sayi = 3.sayi = 4.sayi = 5.sayi = Sum is 15"},
    {"negatives_several_on_a_line", "five-number-sum", "10 -3\n-3\n-3 -1\n",
     "1.sayi = 2.sayi = 3.sayi = 4.sayi = 5.sayi = Sum is 0"},
    {"sum_wraps", "five-number-sum", "2147483647\n1\n0\n0\n0\n",
     "1.sayi = 2.sayi = 3.sayi = 4.sayi = 5.sayi = Sum is -2147483648"},
    {"word_for_a_number", "five-number-sum", "1\n2\nabc\n4\n5\n", "1.sayi = 2.sayi = 3.sayi = ", 1,
     "five-number-sum: not a number: \"abc\"\n"},
    {"number_beyond_32_bits", "five-number-sum", "2147483648\n2\n3\n4\n5\n", "1.sayi = ", 1,
     "five-number-sum: number out of range: \"2147483648\"\n"},
    {"input_ends_early", "five-number-sum", "1\n2\n3\n4\n",
     "1.sayi = 2.sayi = 3.sayi = 4.sayi = 5.sayi = ", 1, "five-number-sum: unexpected end of input\n"},
};

}  // namespace

namespace support {

std::vector<dialogue> arrays_dialogues()
{
    return arrays;
}

}  // namespace support
