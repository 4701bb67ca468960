// The console's "%f" read, held against the C library's strtof of this test process: every number
// of a table goes through the probe's real read in one run, so that a Windows build read under wine
// is held to the same floats.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace support;

// What the probe reports for `text`, one number: "stored <bits>" or "out_of_range".
std::string expected_for(const std::string& text)
{
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) {
        return "out_of_range";
    }
    char line[32];
    std::snprintf(line, sizeof line, "stored %08lx",
                  static_cast<unsigned long>(std::bit_cast<std::uint32_t>(value)));
    return line;
}

// Reads all the numbers, one a line, and compares each with strtof.
void expect_as_strtof(const std::vector<std::string>& numbers)
{
    std::string input;
    for (const std::string& text : numbers) {
        input += text + '\n';
    }
    const outcome got = run("console-probe", input, {.timeout = 60s, .arguments = {"a"}});
    ASSERT_TRUE(got.exited(0)) << "status " << got.status << " signal " << got.signal;
    EXPECT_EQ(got.err, "");
    std::size_t at = 0;
    for (const std::string& text : numbers) {
        const std::size_t end = got.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "no result for " << text.substr(0, 80);
        EXPECT_EQ(got.out.substr(at, end - at), expected_for(text)) << text.substr(0, 80);
        at = end + 1;
    }
    EXPECT_EQ(at, got.out.size()) << "more results than numbers";
}

TEST(Decimal, SelectedNumbers)
{
    expect_as_strtof({"0",
                      "-0",
                      "+0.0",
                      "50",
                      "61.6",
                      "-.5",
                      "7.",
                      "1e3",
                      "56.7",
                      "0.05",
                      "00012.50",
                      "3.4028234663852886e38",
                      "3.4028235e38",
                      "3.40282357e38",
                      "3.4028236e38",
                      "1e39",
                      "-1e39",
                      "1.17549435e-38",
                      "1.4e-45",
                      "7e-46",
                      "7.1e-46",
                      "1e-50",
                      "0.000000000000000000001",
                      "16777217",
                      "16777219",
                      "33554434",
                      "0.1",
                      "1e-1",  // the exponent's sign counts: not 10
                      "-2E-3",
                      "2.5e-1",
                      "1E+2",
                      "1e0400",
                      "1e-0400",
                      "0e99999999999",
                      "-0.000e5",
                      "1e20000",  // beyond the exponents some C libraries take
                      "0.00001e-45",
                      "1e99999999999",
                      "1e-99999999999",
                      "123456789012345678901234567890",
                      "99999999999999999999999999999999999999999e-3"});
}

// The value decides, not the spelling: long runs of zeros and long fractions read whatever their
// length.
TEST(Decimal, NumbersOfAnyLength)
{
    const std::string zeros(600, '0');
    const std::string many_zeros(100000, '0');
    std::string digits;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        digits += static_cast<char>('0' + random() % 10);
    }
    expect_as_strtof({
        "50." + zeros,
        "-50." + zeros + "1",
        zeros + "1.5",
        many_zeros + "2.25",
        "0." + zeros + "1e601",
        "0." + many_zeros + "3e100001",
        "1" + zeros + "e-600",
        "1" + zeros,         // far beyond the range
        "0." + zeros + "1",  // far below it: 0
        "1." + digits,
        "0." + digits,
        digits + "e-4980",
        // The halfway point between 1 and the next float, a tie that rounds to 1, unless a nonzero
        // digit follows however far behind.
        "1.000000059604644775390625" + many_zeros + "1",
        "1.000000059604644775390625" + many_zeros,
    });
}

// Every float's halfway points, exactly and a hair to either side, where rounding can go wrong.
TEST(Decimal, HalfwayPoints)
{
    std::mt19937 random(1254);
    std::vector<std::string> numbers;
    for (int i = 0; i < 3000; ++i) {
        auto bits = static_cast<std::uint32_t>(random()) % 0x7F7FFFFFU;
        if (i % 3 == 0) {
            bits %= 0x01000000U;  // denormals and the smallest binades
        }
        const double low = std::bit_cast<float>(bits);
        const double high = std::bit_cast<float>(bits + 1);
        const double half = low + (high - low) / 2;  // exact in a double
        char text[256];
        std::snprintf(text, sizeof text, "%.120e", half);
        const std::string exact = text;
        numbers.push_back(exact);
        std::string above = exact;
        above.insert(above.find('e'), 1, '1');
        numbers.push_back(above);  // just above
        std::snprintf(text, sizeof text, "%.9e", half);
        numbers.emplace_back(text);  // near it, rounded either way
        std::snprintf(text, sizeof text, "%.*f", 60, half);
        numbers.emplace_back(text);
    }
    expect_as_strtof(numbers);
}

TEST(Decimal, RandomNumbers)
{
    std::mt19937 random(90);
    std::vector<std::string> numbers;
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 25);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int j = 0; j <= digits; ++j) {
            if (j == point) {
                text += '.';
            }
            if (j < digits) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        text += 'e';
        text += std::to_string(static_cast<int>(random() % 100) - 60);
        numbers.push_back(text);
    }
    expect_as_strtof(numbers);
}

}  // namespace
