// The library's decimal to 32-bit real conversion, held against the C library's strtof.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "decimal.hpp"

namespace {

void expect_as_strtof(const std::string& text)
{
    errno = 0;
    const float expected = std::strtof(text.c_str(), nullptr);
    float got = -7;
    const bool stored = console::decimal::to_float(text.c_str(), got);
    if (std::isinf(expected)) {
        EXPECT_FALSE(stored) << text;
        return;
    }
    ASSERT_TRUE(stored) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << text;
}

TEST(Decimal, SelectedNumbers)
{
    for (const char* text : {"0",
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
                             "2.5e-1",
                             "1E+2",
                             "123456789012345678901234567890",
                             "99999999999999999999999999999999999999999e-3"}) {
        expect_as_strtof(text);
    }
}

// Every float's halfway points, exactly and a hair to either side, where rounding can go wrong.
TEST(Decimal, HalfwayPoints)
{
    std::mt19937 random(1254);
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
        expect_as_strtof(exact);
        std::string above = exact;
        above.insert(above.find('e'), 1, '1');
        expect_as_strtof(above);  // just above
        std::snprintf(text, sizeof text, "%.9e", half);
        expect_as_strtof(text);  // near it, rounded either way
        std::snprintf(text, sizeof text, "%.*f", 60, half);
        expect_as_strtof(text);
    }
}

TEST(Decimal, RandomNumbers)
{
    std::mt19937 random(90);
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
        expect_as_strtof(text);
    }
}

}  // namespace
