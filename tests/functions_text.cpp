// textgauge's own string routines, called directly. The program's file is compiled here inside a
// namespace of its own, so that its main is an ordinary function and the program stays one file;
// the headers it includes come first, so that inside the namespace they are already included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console.hpp"

namespace gauge {
#include "../text/textgauge/main.cpp"  // NOLINT(bugprone-suspicious-include): the seam described above
}  // namespace gauge

namespace {

const char text1[] = "Hadi gel koyumuze gidelim.";
const char text2[] = "Bug\xFCn hava g\xFCzel,hadi gel.";

TEST(Textgauge, CountsEveryByteUpToTheTerminator)
{
    EXPECT_EQ(gauge::textgauge(text1), 26);
    EXPECT_EQ(gauge::textgauge(text2), 26);
    EXPECT_EQ(gauge::textgauge(""), 0);
    EXPECT_EQ(gauge::textgauge("ab\0cd"), 2);
}

TEST(Textgauge, BosluksayisiCountsBlanksOnly)
{
    EXPECT_EQ(gauge::bosluksayisi(text1), 3);
    EXPECT_EQ(gauge::bosluksayisi(text2), 3);
    EXPECT_EQ(gauge::bosluksayisi(""), 0);
    EXPECT_EQ(gauge::bosluksayisi(" a\tb\n "), 2);  // the first and the last; tab and line break not
    EXPECT_EQ(gauge::bosluksayisi("a b\0 c d"), 1);
}

struct prefix_case {
    const char* first;
    const char* second;
    int expected;
};

TEST(Textgauge, EsitmiHoldsTheFirstTextAgainstTheStartOfTheSecond)
{
    const prefix_case cases[] = {
        {"", text2, 1},
        {"", "", 1},
        {text1, text1, 1},
        {text1, text2, 0},
        {"Hadi", text1, 1},  // the second goes on after the first
        {text1, "Hadi", 0},  // the first goes on after the second
        {"Hadi gel.", "Hadi gelin", 0},
        {"Bug\xFCn", text2, 1},
        {"Bugun", text2, 0},
    };
    for (const prefix_case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(gauge::esitmi(c.first, c.second), c.expected);
    }
}

TEST(Textgauge, KopyalaWritesTheCharactersOnlyAndNoTerminator)
{
    // Room beyond the sentence, marked, to show that nothing past the copied characters changes.
    char str1[32];
    std::memset(str1, '#', sizeof str1);
    std::memcpy(str1, text1, sizeof text1);

    gauge::kopyala(str1, "abc");
    EXPECT_STREQ(str1, "abci gel koyumuze gidelim.");
    EXPECT_EQ(gauge::textgauge(str1), 26);
    EXPECT_EQ(std::string(str1 + sizeof text1, sizeof str1 - sizeof text1), std::string(5, '#'));

    gauge::kopyala(str1, "");
    EXPECT_STREQ(str1, "abci gel koyumuze gidelim.");

    // A destination with no text of its own shows that no terminator is written.
    char fresh[4];
    std::memset(fresh, '#', sizeof fresh);
    gauge::kopyala(fresh, "xy");
    EXPECT_EQ(std::string(fresh, sizeof fresh), "xy##");
}

}  // namespace
