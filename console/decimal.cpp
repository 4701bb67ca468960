#include "decimal.hpp"

#include <bit>
#include <cstdint>

namespace console::decimal {
namespace {

// A float's halfway points have at most 112 significant decimal digits, so a longer number is
// cut to this many with a note that something nonzero followed: rounding is still exact.
constexpr int kept_digits = 120;

// An unsigned integer of up to 26 * 32 bits: room for the largest product compared below,
// 10^166 times 2^130.
struct big {
    std::uint32_t limbs[26] = {};  // least significant first
    int size = 0;

    void multiply(std::uint32_t factor, std::uint32_t carry = 0)
    {
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product);
            carry = static_cast<std::uint32_t>(product >> 32);
        }
        if (carry != 0) {
            limbs[size++] = carry;
        }
    }

    void multiply_by_power_of_ten(int exponent)
    {
        for (; exponent >= 9; exponent -= 9) {
            multiply(1'000'000'000);
        }
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= 10;
        }
        multiply(rest);
    }

    void shift_left(int bits)
    {
        const int whole = bits / 32;
        const int part = bits % 32;
        if (size == 0) {
            return;
        }
        limbs[size] = 0;
        for (int i = size; i >= 0; --i) {
            const std::uint32_t high = limbs[i] << part;
            const std::uint32_t low = part == 0 || i == 0 ? 0 : limbs[i - 1] >> (32 - part);
            limbs[i + whole] = high | low;
        }
        for (int i = 0; i < whole; ++i) {
            limbs[i] = 0;
        }
        size += whole + 1;
        while (size > 0 && limbs[size - 1] == 0) {
            --size;
        }
    }
};

int compare(const big& a, const big& b)
{
    if (a.size != b.size) {
        return a.size < b.size ? -1 : 1;
    }
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

// The number as its significant digits D and an exponent: D * 10^exponent.
struct digits {
    char text[kept_digits];
    int count = 0;
    int exponent = 0;
    bool more = false;  // nonzero digits were cut off after the kept ones
};

// Compares D * 10^exponent (and a bit more, if digits were cut) with mantissa * 2^power.
int compare_with(const digits& d, std::uint64_t mantissa, int power)
{
    big left;
    for (int i = 0; i < d.count; i += 9) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (int j = i; j < d.count && j < i + 9; ++j) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(d.text[j] - '0');
            scale *= 10;
        }
        if (left.size == 0) {
            left.limbs[0] = chunk;
            left.size = chunk == 0 ? 0 : 1;
        } else {
            left.multiply(scale, chunk);
        }
    }
    big right;
    right.limbs[0] = static_cast<std::uint32_t>(mantissa);
    right.limbs[1] = static_cast<std::uint32_t>(mantissa >> 32);
    right.size = right.limbs[1] != 0 ? 2 : right.limbs[0] != 0 ? 1 : 0;
    if (d.exponent > 0) {
        left.multiply_by_power_of_ten(d.exponent);
    } else {
        right.multiply_by_power_of_ten(-d.exponent);
    }
    if (power > 0) {
        right.shift_left(power);
    } else {
        left.shift_left(-power);
    }
    const int order = compare(left, right);
    return order == 0 && d.more ? 1 : order;
}

// D * 10^exponent in double arithmetic, from its first 19 digits: within a few units in the
// last place of a double, so the float nearest to it is the right one or a neighbour.
double estimate(const digits& d)
{
    std::uint64_t leading = 0;
    const int used = d.count < 19 ? d.count : 19;
    for (int i = 0; i < used; ++i) {
        leading = leading * 10 + static_cast<std::uint64_t>(d.text[i] - '0');
    }
    auto value = static_cast<double>(leading);
    int exponent = d.exponent + d.count - used;
    for (; exponent > 0; --exponent) {
        value *= 10;
    }
    for (; exponent < 0; ++exponent) {
        value /= 10;
    }
    return value;
}

struct binary {
    std::uint64_t mantissa;
    int power;  // the float is mantissa * 2^power
};

binary binary_of(std::uint32_t bits)
{
    const auto biased = static_cast<int>(bits >> 23);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0) {
        return {fraction, -149};
    }
    return {fraction | 0x800000U, biased - 150};
}

}  // namespace

bool to_float(const char* text, float& value)
{
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    digits d;
    int point = 0;  // digits of the kept ones that stand before the decimal point
    bool seen_point = false;
    for (; (*text >= '0' && *text <= '9') || *text == '.'; ++text) {
        if (*text == '.') {
            seen_point = true;
            continue;
        }
        if (d.count == 0 && *text == '0') {
            point -= seen_point ? 1 : 0;  // a leading zero only moves the point
            continue;
        }
        if (d.count < kept_digits) {
            d.text[d.count++] = *text;
        } else {
            d.more = d.more || *text != '0';
        }
        point += seen_point ? 0 : 1;
    }
    int exponent = 0;
    if (*text == 'e' || *text == 'E') {
        ++text;
        const bool below = *text == '-';
        if (*text == '-' || *text == '+') {
            ++text;
        }
        for (; *text >= '0' && *text <= '9'; ++text) {
            exponent = exponent < 100000 ? exponent * 10 + (*text - '0') : exponent;
        }
        exponent = below ? -exponent : exponent;
    }
    while (d.count > 0 && d.text[d.count - 1] == '0') {
        --d.count;
    }
    float magnitude = 0;
    if (d.count > 0) {
        d.exponent = point + exponent - d.count;
        const int decimal_order = d.count - 1 + d.exponent;  // 10^order <= value < 10^(order+1)
        if (decimal_order > 38) {
            return false;
        }
        if (decimal_order >= -46) {
            const double guess = estimate(d);
            std::uint32_t bits = guess >= 3.4028234663852886e38
                                     ? 0x7F7FFFFFU
                                     : std::bit_cast<std::uint32_t>(static_cast<float>(guess));
            // Moves to a neighbour while the value lies beyond a halfway point, ties to even.
            for (;;) {
                const binary f = binary_of(bits);
                const bool odd = (f.mantissa & 1) != 0;
                const int above = compare_with(d, 2 * f.mantissa + 1, f.power - 1);
                if (above > 0 || (above == 0 && odd)) {
                    ++bits;
                    if (bits == 0x7F800000U) {
                        return false;
                    }
                    continue;
                }
                if (bits == 0) {
                    break;
                }
                const bool binade_start = (bits & 0x7FFFFF) == 0 && (bits >> 23) > 1;
                const int below = binade_start ? compare_with(d, 4 * f.mantissa - 1, f.power - 2)
                                               : compare_with(d, 2 * f.mantissa - 1, f.power - 1);
                if (below < 0 || (below == 0 && odd)) {
                    --bits;
                    continue;
                }
                break;
            }
            magnitude = std::bit_cast<float>(bits);
        }
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace console::decimal
