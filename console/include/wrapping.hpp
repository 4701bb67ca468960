// 32-bit integer arithmetic that wraps around modulo 2^32 instead of overflowing.
//
// Signed overflow is undefined behaviour in C++, so the operations are done on the unsigned
// values, where wrapping is defined, and converted back, which C++20 defines as modulo 2^32.
#pragma once

#include <cstdint>

namespace wrapping {

constexpr std::int32_t add(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t subtract(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t multiply(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t negate(std::int32_t a)
{
    return subtract(0, a);
}

// Integer division truncated toward zero. The one quotient outside the range, -2^31 / -1, wraps
// to -2^31. The divisor must not be 0.
constexpr std::int32_t divide(std::int32_t a, std::int32_t b)
{
    return b == -1 ? negate(a) : a / b;
}

static_assert(add(INT32_MAX, 1) == INT32_MIN);
static_assert(subtract(INT32_MIN, 1) == INT32_MAX);
static_assert(multiply(65536, 65536) == 0);
static_assert(divide(INT32_MIN, -1) == INT32_MIN);
static_assert(divide(-7, 2) == -3);

}  // namespace wrapping
