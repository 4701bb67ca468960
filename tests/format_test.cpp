// The library's own printf formatting, held against the C library's vsnprintf byte for byte.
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
#include "format.hpp"
#include "output.hpp"

namespace {

// Collects formatted text through a room of seven bytes, so that most formats need more of it.
struct collector {
    std::string text;
    char room[7];
};

bool more(void* context, std::size_t written, char*& room, std::size_t& size)
{
    auto& into = *static_cast<collector*>(context);
    into.text.append(into.room, written);
    room = into.room;
    size = sizeof into.room;
    return true;
}

std::string ours(const char* format, ...)
{
    collector into;
    console::format::sink out{into.room, sizeof into.room, more, &into};
    va_list arguments;
    va_start(arguments, format);
    EXPECT_TRUE(console::format::write(out, format, arguments)) << format;
    va_end(arguments);
    return into.text.append(into.room, out.written);
}

std::string theirs(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int size = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return {text, static_cast<std::size_t>(size)};
}

// Formats with both and compares; the format must be one the library formats itself.
template <typename... Arguments>
void expect_same(const char* format, Arguments... arguments)
{
    ASSERT_TRUE(console::format::handles(format)) << format;
    EXPECT_EQ(ours(format, arguments...), theirs(format, arguments...)) << format;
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
    expect_same("%c%c%c|%3c|%-3c|", 'a', '\0', '\xFC', 'b', 'c');
    expect_same("%s|%13s|%-13s|%.2s|%10.3s|%-*s|", "ali", "veli", "deli", "kemal", "zeynep", 5, "x");
    expect_same("100%% %s %%", "sure");
    expect_same("no conversion at all");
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
        const std::string got = ours(format, value);
        const std::string expected = theirs(format, value);
        ASSERT_EQ(got, expected) << format << " of " << std::bit_cast<std::uint64_t>(value);
    }
}

TEST(Format, LeavesTheRestToTheCLibrary)
{
    for (const char* format : {"%e", "%g", "%a", "%p", "%n", "%Lf", "%1$d", "%#f", "%05s", "%.10f", "%.*f",
                               "%ls", "%lc", "%5%", "%q", "%", "%-"}) {
        EXPECT_FALSE(console::format::handles(format)) << format;
    }
    EXPECT_TRUE(console::format::handles("%d%%%s%c%x%f"));
}

// What console::print writes to standard output, caught in a file by this process.
template <typename... Arguments>
std::string printed(const char* format, Arguments... arguments)
{
    std::FILE* const file = std::tmpfile();
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file), STDOUT_FILENO);
    console::print(format, arguments...);
    console::output::flush();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string text(static_cast<std::size_t>(::lseek(::fileno(file), 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(::fileno(file), text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    std::fclose(file);
    return text;
}

// A format that the library stops in the middle of is printed whole by the C library, also when
// what came before the stop filled the output buffer.
TEST(Print, HandsOverWholeFormatsItDoesNotFormat)
{
    EXPECT_EQ(printed("a %d b %e c\xFC", 1, 2.5), "a 1 b 2.500000e+00 c\xC3\xBC");
    const std::string long_text(100000, 'x');
    EXPECT_EQ(printed("%s%g", long_text.c_str(), 0.5), long_text + "0.5");
    EXPECT_EQ(printed("%s|%d", long_text.c_str(), 7), long_text + "|7");
}

}  // namespace
