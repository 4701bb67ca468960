// grade-card's weighted grade, a × wa + b × wb for float grades and double weights, worked out as
// the card's rule has it: each product and their sum rounded to nearest (ties to even) with a
// 64-bit significand, and the sum rounded once more, to a float. That precision decides the last
// digit written for grades with finer fractions (56.7 and 20.4 give 34.920002, where double
// arithmetic gives 34.919998).
//
// long double is that format on x86 (GCC, Clang, MinGW) and does it there. Elsewhere it is wider
// or narrower, so the same roundings are done on integers: a float and a double are exact binary
// values, their product is exact in 128 bits, and a sum of two 64-bit values is exact once aligned.
// Grades and weights are finite.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace extended {

__extension__ using wide = unsigned __int128;

// ±significand × 2^exponent, with a significand of 0 or one whose top bit is set.
struct real {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

// The number of the highest bit set in a value that is not 0.
inline int top_bit(wide value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    return high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
}

// ±value × 2^exponent rounded to a 64-bit significand, to nearest, ties to even.
inline real rounded(bool negative, wide value, int exponent)
{
    if (value == 0) {
        return {negative, 0, 0};
    }
    const int top = top_bit(value);
    if (top <= 63) {
        return {negative, static_cast<std::uint64_t>(value << (63 - top)), exponent - (63 - top)};
    }
    const int dropped = top - 63;
    const wide rest = value & ((wide{1} << dropped) - 1);
    const wide half = wide{1} << (dropped - 1);
    auto kept = static_cast<std::uint64_t>(value >> dropped);
    exponent += dropped;
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) {  // carried out of the top bit
            kept = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return {negative, kept, exponent};
}

inline real widened(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const bool negative = (bits >> 31) != 0;
    if (biased == 0) {  // zero or subnormal
        return rounded(negative, fraction, -149);
    }
    return rounded(negative, fraction | 0x800000, biased - 150);
}

inline real widened(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    const bool negative = (bits >> 63) != 0;
    if (biased == 0) {
        return rounded(negative, fraction, -1074);
    }
    return rounded(negative, fraction | 0x10000000000000, biased - 1075);
}

inline real product(real a, real b)
{
    return rounded(a.negative != b.negative, wide{a.significand} * b.significand, a.exponent + b.exponent);
}

inline real sum(real a, real b)
{
    if (a.significand == 0 && b.significand == 0) {
        return {a.negative && b.negative, 0, 0};
    }
    if (b.significand == 0) {
        return a;
    }
    if (a.significand == 0) {
        return b;
    }
    if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand)) {
        std::swap(a, b);
    }
    // a, the larger, takes bits 126 to 63, leaving bit 127 for a carry, and b is aligned below it.
    // Where b reaches below bit 0, what falls off is kept as bit 0 set: that lies far below the
    // bit the sum is rounded at, and tells only that the sum is not exact.
    const int gap = a.exponent - b.exponent;
    const wide larger = wide{a.significand} << 63;
    wide smaller = 1;
    if (gap <= 63) {
        smaller = wide{b.significand} << (63 - gap);
    } else if (gap < 127) {
        const int off = gap - 63;
        smaller = b.significand >> off;
        if ((b.significand & ((std::uint64_t{1} << off) - 1)) != 0) {
            smaller |= 1;
        }
    }
    const int exponent = a.exponent - 63;
    if (a.negative == b.negative) {
        return rounded(a.negative, larger + smaller, exponent);
    }
    if (larger == smaller) {
        return {false, 0, 0};
    }
    return rounded(a.negative, larger - smaller, exponent);
}

// Rounded to nearest, ties to even: to 24 bits, or to fewer below the normal range, where a
// float's last bit is worth 2^-149; beyond the largest float it is infinite.
inline float narrowed(real x)
{
    const float zero = x.negative ? -0.0F : 0.0F;
    if (x.significand == 0) {
        return zero;
    }
    int dropped = 40;
    if (x.exponent + dropped < -149) {
        dropped = -149 - x.exponent;
    }
    if (dropped > 64) {  // below half the smallest float
        return zero;
    }
    const wide value = x.significand;
    const wide rest = value & ((wide{1} << dropped) - 1);
    const wide half = wide{1} << (dropped - 1);
    auto kept = static_cast<std::uint32_t>(value >> dropped);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
    }
    const float magnitude = std::ldexp(static_cast<float>(kept), x.exponent + dropped);
    return x.negative ? -magnitude : magnitude;
}

// The weighted grade by integer arithmetic alone, on every platform.
inline float weighted_exact(float a, double wa, float b, double wb)
{
    return narrowed(sum(product(widened(a), widened(wa)), product(widened(b), widened(wb))));
}

inline float weighted(float a, double wa, float b, double wb)
{
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        using ld = long double;
        return static_cast<float>(static_cast<ld>(a) * static_cast<ld>(wa) +
                                  static_cast<ld>(b) * static_cast<ld>(wb));
    } else {
        return weighted_exact(a, wa, b, wb);
    }
}

}  // namespace extended
