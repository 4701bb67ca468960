// grade-card's weighted grade, called directly: the integer computation that every platform
// without an x86 long double uses, held to known roundings everywhere and, on x86, step by step
// against long double over many grades, ties at the 64-bit roundings included.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "../records/grade-card/weighted.hpp"

namespace {

struct weighted_case {
    const char* name;
    float a;
    double wa;
    float b;
    double wb;
    float expected;
};

// Each is a tie or just off one, at the 64-bit rounding of a sum or at the rounding to a float.
const std::vector<weighted_case> known = {
    {"card_with_finer_fractions", 56.7F, 0.4, 20.4F, 0.6, 34.920002F},
    {"negative_grades", -56.7F, 0.4, -20.4F, 0.6, -34.920002F},
    {"whole_grades", 55, 0.4, 66, 0.6, 61.599998F},
    // 1 + 2^-24 + 2^-64 is a tie at 64 bits, kept even as 1 + 2^-24, which as a float is a tie
    // again, kept even as 1: rounded once, to a float, it would have been 1 + 2^-23.
    {"double_rounding_down", 1, 1, 1, 0x1.0000000001p-24, 1},
    {"just_above_a_float_tie", 1, 1, 1, 0x1.0000000002p-24, 0x1.000002p0F},
    // 1 + 2^-24 + 3 * 2^-64: a 64-bit tie rounded up to the even neighbour.
    {"tie_rounded_up_to_even", 1, 1, 1, 0x1.0000000003p-24, 0x1.000002p0F},
    {"cancelled_is_positive_zero", 50, 0.4, -50, 0.4, 0.0F},
    {"negative_zeros_stay_negative", -0.0F, 0.4, -0.0F, 0.6, -0.0F},
    // Below the normal floats the last bit is worth 2^-149, and ties go to even there too.
    {"subnormal_tie_down", 0x1p-149F, 0.5, 0, 0.6, 0},
    {"subnormal_tie_up", 0x1p-149F, 1.5, 0, 0.6, 0x1p-148F},
    {"below_half_the_smallest", 0x1p-149F, 0.4, 0, 0.6, 0},
    {"largest_float_stays", FLT_MAX, 1, FLT_MAX, 0x1p-25, FLT_MAX},
    {"beyond_the_largest_float", FLT_MAX, 1, FLT_MAX, 1, std::numeric_limits<float>::infinity()},
};

void PrintTo(const weighted_case& c, std::ostream* out)
{
    *out << c.name;
}

class KnownWeighted : public testing::TestWithParam<weighted_case> {};

TEST_P(KnownWeighted, RoundsAsTheRuleSays)
{
    const weighted_case& c = GetParam();
    const float got = extended::weighted_exact(c.a, c.wa, c.b, c.wb);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.expected))
        << got << " where " << c.expected << " was expected";
}

INSTANTIATE_TEST_SUITE_P(GradeCard, KnownWeighted, testing::ValuesIn(known),
                         [](const auto& info) { return std::string(info.param.name); });

// Products that fall on a 64-bit tie: (1 + 2^-23)(1 + 2^-41) is kept even, below it, and
// (1 + 2^-23)(1 + 2^-40 + 2^-41) is rounded up to the even neighbour.
TEST(GradeCardSum, TiesGoToTheEvenSignificand)
{
    const extended::real one = extended::widened(0x1.000002p0F);
    const extended::real down = extended::product(one, extended::widened(0x1.00000000008p0));
    EXPECT_EQ(down.significand,
              (std::uint64_t{1} << 63) + (std::uint64_t{1} << 40) + (std::uint64_t{1} << 22));
    EXPECT_EQ(down.exponent, -63);
    const extended::real up = extended::product(one, extended::widened(0x1.00000000018p0));
    EXPECT_EQ(up.significand, (std::uint64_t{1} << 63) + (std::uint64_t{1} << 40) + (std::uint64_t{1} << 23) +
                                  (std::uint64_t{1} << 22) + 2);
    EXPECT_EQ(up.exponent, -63);
}

// 1 - 2^-65 is a tie, kept even as 1; 1 - 2^-65 - 2^-128 is below it. That last bit lies far
// below the aligned sum's last bit and must still count. (1 + 2^-21)(1 - 2^-21 + 2^-42) is
// exactly 1 + 2^-63.
TEST(GradeCardSum, AnAddendFarBelowStillCounts)
{
    const extended::real one = extended::widened(1.0);
    const extended::real tiny =
        extended::product(extended::widened(0x1.000008p0F), extended::widened(-0x1.fffff000008p-66));
    const extended::real total = extended::sum(one, tiny);
    EXPECT_EQ(total.significand, ~std::uint64_t{0});
    EXPECT_EQ(total.exponent, -64);
    EXPECT_FALSE(total.negative);
}

long double value_of(const extended::real& r)
{
    const long double magnitude = std::ldexp(static_cast<long double>(r.significand), r.exponent);
    return r.negative ? -magnitude : magnitude;
}

bool same(long double x, long double y)
{
    return x == y && std::signbit(x) == std::signbit(y);
}

// Grades, weights and what is added, drawn from one fixed seed.
class Draw {
public:
    float grade() { return std::uniform_real_distribution<float>(0, 100)(random_); }
    // Any finite float or double, of either sign, subnormals included.
    float any_float()
    {
        for (;;) {
            const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
            if (std::isfinite(f)) {
                return f;
            }
        }
    }
    double any_double()
    {
        for (;;) {
            const auto d = std::bit_cast<double>(random_());
            if (std::isfinite(d)) {
                return d;
            }
        }
    }
    std::uint64_t bits(int count) { return random_() >> (64 - count); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

private:
    std::mt19937_64 random_{20261222};
};

struct inputs {
    float a;
    double wa;
    float b;
    double wb;
};

// The integer computation against long double at every rounding: each product, the sum and the float.
void expect_as_long_double(const inputs& in)
{
    using ld = long double;
    const extended::real pa = extended::product(extended::widened(in.a), extended::widened(in.wa));
    const extended::real pb = extended::product(extended::widened(in.b), extended::widened(in.wb));
    const extended::real total = extended::sum(pa, pb);
    const ld want_pa = static_cast<ld>(in.a) * static_cast<ld>(in.wa);
    const ld want_pb = static_cast<ld>(in.b) * static_cast<ld>(in.wb);
    const ld want_total = want_pa + want_pb;
    const auto want = static_cast<float>(want_total);
    const float got = extended::narrowed(total);
    ASSERT_TRUE(same(value_of(pa), want_pa) && same(value_of(pb), want_pb) &&
                same(value_of(total), want_total) &&
                std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want))
        << std::hexfloat << in.a << " * " << in.wa << " + " << in.b << " * " << in.wb << ": " << got
        << " where " << want << " was expected";
}

class WeightedAgainstLongDouble : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::numeric_limits<long double>::digits != 64) {
            GTEST_SKIP() << "long double has no 64-bit significand here";
        }
    }
    Draw draw;
    static constexpr int count = 200000;
};

TEST_F(WeightedAgainstLongDouble, GradesFromZeroToHundred)
{
    for (int i = 0; i < count; ++i) {
        expect_as_long_double({draw.grade(), 0.4, draw.grade(), 0.6});
    }
}

TEST_F(WeightedAgainstLongDouble, AnyFloatsAndWeights)
{
    for (int i = 0; i < count; ++i) {
        expect_as_long_double({draw.any_float(), 0.4, draw.any_float(), 0.6});
        expect_as_long_double({draw.any_float(), draw.any_double(), draw.any_float(), draw.any_double()});
    }
}

// A float's odd significand times a double's whose last 12 or 13 bits are 100...0: the 76- or
// 77-bit product ends in the same pattern, a tie at 64 bits when that is all it drops.
TEST_F(WeightedAgainstLongDouble, ProductsOnATie)
{
    for (int i = 0; i < count; ++i) {
        const auto f = static_cast<float>((draw.bits(23) << 1) | (std::uint64_t{1} << 23) | 1);
        const int low = draw.between(12, 13);
        const std::uint64_t d =
            (std::uint64_t{1} << 52) | (draw.bits(52 - low) << low) | (std::uint64_t{1} << (low - 1));
        const float a = std::ldexp(f, draw.between(-23, -17));
        const double wa = std::ldexp(static_cast<double>(d), draw.between(-54, -52));
        expect_as_long_double({a, wa, draw.grade(), 0.6});
        expect_as_long_double({-a, wa, 0, 0.6});
    }
}

// A product plus an odd multiple of half its last bit: the sum is a tie at 64 bits.
TEST_F(WeightedAgainstLongDouble, SumsOnATie)
{
    for (int i = 0; i < count; ++i) {
        const float a = draw.grade();
        const extended::real pa = extended::product(extended::widened(a), extended::widened(0.4));
        const auto odd = static_cast<double>(draw.bits(20) | 1);
        const double wb = std::ldexp(odd, pa.exponent - 1);
        expect_as_long_double({a, 0.4, 1, wb});
        expect_as_long_double({a, 0.4, 1, -wb});
    }
}

// A float plus half its last bit, and a little more or less at the 64-bit rounding: the sum's two
// roundings meet on the way to a float.
TEST_F(WeightedAgainstLongDouble, SumsNearAFloatTie)
{
    for (int i = 0; i < count; ++i) {
        const float a = draw.grade();
        int exponent = 0;
        std::frexp(a, &exponent);
        const double half_bit = std::ldexp(1.0, exponent - 25);
        const double off = std::ldexp(static_cast<double>(draw.between(-3, 3)), exponent - 65);
        expect_as_long_double({a, 1, 1, half_bit + off});
        expect_as_long_double({-a, 1, -1, half_bit + off});
    }
}

}  // namespace
