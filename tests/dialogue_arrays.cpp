// The dialogues of the arrays programs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/dialogue.hpp"
#include "support/run.hpp"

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

class Arrays : public testing::TestWithParam<dialogue> {};

TEST_P(Arrays, Dialogue)
{
    support::expect_dialogue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Arrays, Arrays, testing::ValuesIn(arrays), support::dialogue_name);

// rand() of the Microsoft C runtime, which a Windows program draws from.
int windows_rand(std::uint32_t& state)
{
    state = state * 214013U + 2531011U;
    return static_cast<int>((state >> 16) & 0x7FFFU);
}

// What random-largest must write when seeded with `seed`: the same generator, drawn here.
std::string random_largest_output(std::time_t seed)
{
    std::srand(static_cast<unsigned>(seed));
    auto state = static_cast<std::uint32_t>(seed);
    std::string out;
    int max = 0;
    for (int j = 0; j < 10; ++j) {
        const int a = (support::windows_programs() ? windows_rand(state) : std::rand()) % 100;
        out += std::to_string(a) + "\n";
        max = std::max(max, a);
    }
    return out + "En buyuk deger = " + std::to_string(max) + "\n";
}

// Ten numbers from 0 to 99 drawn from the time in seconds, then their largest; two runs within
// one second write the same. A pair of runs that straddles a second is tried again.
TEST(RandomLargest, SeededByTheSecond)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const support::outcome first = support::run("random-largest", "");
        const support::outcome second = support::run("random-largest", "");
        if (std::time(nullptr) != before) {
            continue;
        }
        EXPECT_TRUE(first.exited(0));
        EXPECT_TRUE(second.exited(0));
        EXPECT_EQ(first.out, random_largest_output(before));
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(first.err, "");
        return;
    }
    FAIL() << "no two runs within one second";
}

}  // namespace
