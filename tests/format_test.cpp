// console::print, held against the C library's vsnprintf byte for byte, and its encoding of the
// upper half of Windows-1254.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "console.hpp"
#include "output.hpp"

namespace {

// What console::print writes to standard output, caught in a file by this process: all of a test's
// output at once, so that a table of many formats takes a few system calls.
class captured {
public:
    captured() : file_(std::tmpfile()), saved_(::dup(STDOUT_FILENO))
    {
        ::dup2(::fileno(file_), STDOUT_FILENO);
    }
    captured(const captured&) = delete;
    captured& operator=(const captured&) = delete;
    ~captured()
    {
        console::output::flush();
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        std::fclose(file_);
    }

    std::string text()
    {
        console::output::flush();
        std::string all(static_cast<std::size_t>(::lseek(::fileno(file_), 0, SEEK_END)), '\0');
        EXPECT_EQ(::pread(::fileno(file_), all.data(), all.size(), 0), static_cast<ssize_t>(all.size()));
        return all;
    }

private:
    std::FILE* file_;
    int saved_;
};

template <typename... Arguments>
std::string printed(const char* format, Arguments... arguments)
{
    captured out;
    console::print(format, arguments...);
    return out.text();
}

std::string theirs(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int size = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    EXPECT_LT(size, static_cast<int>(sizeof text)) << format;
    return {text, static_cast<std::size_t>(size)};
}

// Prints with console::print and with vsnprintf and compares; for ASCII output, which print
// leaves as it is.
template <typename... Arguments>
void expect_same(const char* format, Arguments... arguments)
{
    EXPECT_EQ(printed(format, arguments...), theirs(format, arguments...)) << format;
}

TEST(Format, Integers)
{
    for (const int value : {0, 7, -7, 42, -2147483647 - 1, 2147483647}) {
        for (const char* format :
             {"%d",   "%i",    "%13d|", "%-7d|",  "%+d", "% d",  "%+ d", "%05d",  "%-05d|",
              "%.3d", "%.0d",  "%8.3d", "%08.3d", "%x",  "%X",   "%#x",  "%#08x", "%o",
              "%#o",  "%#.0o", "%u",    "%hhd",   "%hd", "%hhu", "%7u"}) {
            expect_same(format, value);
        }
    }
    expect_same("%ld %lu %lld %llu %lx", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, LONG_MAX);
    expect_same("%zu %zd %td %jd %ju", std::size_t{123}, std::size_t{456}, std::ptrdiff_t{-9}, INTMAX_MIN,
                UINTMAX_MAX);
    expect_same("%*d|%*d|%.*d|%.*d", 6, 12, -6, 12, 4, 5, -1, 5);
}

TEST(Format, TextAndCharacters)
{
    expect_same("Correct : %d\nNoncorrect : %d\n---", 7, 3);
    expect_same("%c%c%c|%3c|%-3c|", 'a', '\0', 'z', 'b', 'c');
    expect_same("%s|%13s|%-13s|%.2s|%10.3s|%-*s|", "ali", "veli", "deli", "kemal", "zeynep", 5, "x");
    expect_same("100%% %s %%", "sure");
    captured out;
    console::print("no conversion at all");
    EXPECT_EQ(out.text(), "no conversion at all");
}

TEST(Format, FixedPointOfSelectedValues)
{
    const double values[] = {0.0,
                             -0.0,
                             double{61.6F},  // a 32-bit real widened: 61.599998
                             double{56.7F},
                             0.0078125,  // a tie at the seventh decimal: rounds to even
                             0.0234375,
                             2.5,
                             3.5,
                             -0.0000004,  // rounds to -0.000000, sign kept
                             0.9999995,
                             9.9999999,
                             5e-324,
                             std::numeric_limits<double>::min(),
                             9223372036854775807.0 / 2,
                             0x1p63 - 1024,
                             0x1p63,  // from here on the C library's digits
                             1e300,
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        for (const char* format : {"%f", "%F", "%.0f", "%.1f", "%.3f", "%.9f", "%12f|", "%-12f|", "%+f",
                                   "% f", "%012.2f", "%lf"}) {
            expect_same(format, value);
        }
    }
}

// Values from every range of exponents, each at every precision formatted here.
TEST(Format, FixedPointAgreesEverywhere)
{
    captured out;
    std::string expected;
    std::mt19937_64 random(1254);
    const char* const formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f",
                                   "%.5f", "%f",   "%.7f", "%.8f", "%.9f"};
    for (int i = 0; i < 200000; ++i) {
        // Exponents 2^-80 to 2^70, and some short binary fractions where ties are likely.
        const auto exponent = static_cast<int>(random() % 150) - 80;
        double value = std::ldexp(static_cast<double>(random() >> 11), exponent - 53);
        if (i % 4 == 0) {
            value = static_cast<double>(static_cast<int>(random() % 4000000) - 2000000) / 1024.0 / 1024.0;
        }
        if (i % 2 == 1) {
            value = -value;
        }
        const char* const format = formats[i % std::size(formats)];
        console::print(format, value);
        console::print("\n");
        expected += theirs(format, value) + "\n";
    }
    const std::string got = out.text();
    // Compared line by line, so that a difference names its place.
    std::size_t at = 0;
    std::size_t line = 0;
    while (at < expected.size()) {
        const std::size_t end = expected.find('\n', at);
        ASSERT_EQ(got.substr(at, end - at + 1), expected.substr(at, end - at + 1)) << "line " << line;
        at = end + 1;
        ++line;
    }
    EXPECT_EQ(got.size(), expected.size());
}

// Conversions that no program uses today are the C library's as well.
TEST(Format, EveryConversion)
{
    expect_same("%e|%E|%g|%G|%a|%.3e|%10.4g|%#g|%#.0f", 61.6, -2.5e-300, 1e100, 0.0001, 1.0, 2.0, 5e-5, 7.0,
                3.0);
    expect_same("%.10f|%.20f|%.*f|%#f|%Lf", 0.1, 1.0 / 3, 12, 2.5, 1.0, 1.5L);
    expect_same("%1$d %1$x", 255);
}

// The upper half of Windows-1254 is written as UTF-8, also inside formatted text, and text longer
// than the output buffer goes out whole.
TEST(Print, EncodesAndOverflows)
{
    // 0xFC is ü, 0xFD ı, 0x80 the euro sign (three bytes); 0x81 has no character and goes out unchanged.
    EXPECT_EQ(printed("a %d b %e c\xFC", 1, 2.5), "a 1 b 2.500000e+00 c\xC3\xBC");
    EXPECT_EQ(printed("\xDCst %d", 3), "\xC3\x9Cst 3");  // Üst: the first byte alone
    EXPECT_EQ(printed("%s|%c|%5s|", "Bug\xFCn \xFD", '\x80', "\x81"),
              "Bug\xC3\xBCn \xC4\xB1|\xE2\x82\xAC|    \x81|");
    EXPECT_EQ(printed("%s", std::string(10, '\x80').c_str()), [] {
        std::string euros;
        for (int i = 0; i < 10; ++i) {
            euros += "\xE2\x82\xAC";
        }
        return euros;
    }());
    const std::string long_text(100000, 'x');
    EXPECT_EQ(printed("%s%g", long_text.c_str(), 0.5), long_text + "0.5");
    EXPECT_EQ(printed("%s|%d", long_text.c_str(), 7), long_text + "|7");
    const std::string long_turkish(70000, '\xFC');
    std::string encoded;
    for (std::size_t i = 0; i < long_turkish.size(); ++i) {
        encoded += "\xC3\xBC";
    }
    EXPECT_EQ(printed("%s.", long_turkish.c_str()), encoded + ".");
    // After many short prints that fill the buffer, none is lost or cut at its edge.
    captured out;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        console::print("%d\xFC,", i);
        expected += std::to_string(i) + "\xC3\xBC,";
    }
    EXPECT_EQ(out.text(), expected);
}

}  // namespace
