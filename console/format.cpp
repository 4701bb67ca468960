#include "format.hpp"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace console::format {
namespace {

__extension__ using uint128 = unsigned __int128;

enum class length { none, hh, h, l, ll, j, z, t, other };

struct conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    bool width_argument = false;
    bool precision_argument = false;
    int width = 0;
    int precision = -1;  // none
    length size = length::none;
    char letter = '\0';
};

// Fills the sink's room piece by piece and asks it for more when it is full; once the sink
// refuses, nothing more is written.
class writer {
public:
    explicit writer(sink& to) : to_(to), at_(to.room), end_(to.room + to.size) {}
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;
    ~writer() = default;

    void put(const char* text, std::size_t size)
    {
        // In locals: a store through a char pointer could change any member.
        char* at = at_;
        while (size > 0) {
            if (at == end_) {
                at_ = at;
                if (!more()) {
                    return;
                }
                at = at_;
                continue;
            }
            const std::size_t part = static_cast<std::size_t>(end_ - at) < size ? end_ - at : size;
            copy(at, text, part);
            at += part;
            text += part;
            size -= part;
        }
        at_ = at;
    }

    // Leaves the count of bytes written in the last room in the sink; false if it refused more.
    bool finish()
    {
        to_.written = ok_ ? static_cast<std::size_t>(at_ - to_.room) : 0;
        to_.ascii = (high_ & 0x8080808080808080U) == 0;
        return ok_;
    }

private:
    // Short pieces are the rule: copied inline, eight bytes at a time, the last eight overlapping,
    // noting on the way whether any byte has its high bit set.
    void copy(char* to, const char* from, std::size_t size)
    {
        std::uint64_t high = 0;
        if (size >= sizeof(std::uint64_t)) {
            std::uint64_t eight = 0;
            for (std::size_t i = 0; i + sizeof eight < size; i += sizeof eight) {
                std::memcpy(&eight, from + i, sizeof eight);
                std::memcpy(to + i, &eight, sizeof eight);
                high |= eight;
            }
            std::memcpy(&eight, from + size - sizeof eight, sizeof eight);
            std::memcpy(to + size - sizeof eight, &eight, sizeof eight);
            high_ |= high | eight;
            return;
        }
        for (std::size_t i = 0; i < size; ++i) {
            to[i] = from[i];
            high |= static_cast<unsigned char>(from[i]);
        }
        high_ |= high;
    }

    bool more()
    {
        high_ = 0;  // the sink looks at what it takes itself
        if (ok_) {
            ok_ = to_.more(to_.context, static_cast<std::size_t>(at_ - to_.room), to_.room, to_.size);
        }
        at_ = to_.room;
        end_ = ok_ ? to_.room + to_.size : to_.room;
        return ok_;
    }

    sink& to_;
    char* at_;
    char* end_;
    std::uint64_t high_ = 0;  // every byte written in this room, or-ed together
    bool ok_ = true;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a decimal count, saturating far beyond any sensible width.
int read_count(const char*& p)
{
    int count = 0;
    while (is_digit(*p)) {
        count = count < 100000 ? count * 10 + (*p - '0') : count;
        ++p;
    }
    return count;
}

// Parses the conversion after a '%' and leaves `p` after its letter. False for a malformed one
// and for positional arguments, which only the C library takes.
bool parse(const char*& p, conversion& c)
{
    for (;; ++p) {
        if (*p == '-') {
            c.left = true;
        } else if (*p == '+') {
            c.plus = true;
        } else if (*p == ' ') {
            c.space = true;
        } else if (*p == '#') {
            c.alternate = true;
        } else if (*p == '0') {
            c.zero = true;
        } else {
            break;
        }
    }
    if (*p == '*') {
        c.width_argument = true;
        ++p;
    } else {
        c.width = read_count(p);
    }
    if (*p == '$') {
        return false;
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            c.precision_argument = true;
            ++p;
        } else {
            c.precision = read_count(p);
        }
    }
    switch (*p) {
    case 'h':
        c.size = p[1] == 'h' ? length::hh : length::h;
        p += c.size == length::hh ? 2 : 1;
        break;
    case 'l':
        c.size = p[1] == 'l' ? length::ll : length::l;
        p += c.size == length::ll ? 2 : 1;
        break;
    case 'j':
        c.size = length::j;
        ++p;
        break;
    case 'z':
        c.size = length::z;
        ++p;
        break;
    case 't':
        c.size = length::t;
        ++p;
        break;
    case 'L':
    case 'q':
        c.size = length::other;
        ++p;
        break;
    default:
        break;
    }
    c.letter = *p;
    if (c.letter == '\0') {
        return false;
    }
    ++p;
    return true;
}

// The largest precision of %f formatted here: 10^9 keeps every scaled value within 128 bits.
constexpr int longest_fraction = 9;

bool supported(const conversion& c)
{
    const bool integer_size = c.size != length::other;
    switch (c.letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return integer_size;
    case 'c':
    case 's':
        return c.size == length::none && !c.zero && !c.alternate;
    case 'f':
    case 'F':
        return (c.size == length::none || c.size == length::l) && !c.alternate && !c.precision_argument &&
               c.precision <= longest_fraction;
    case '%':
        return !c.left && !c.plus && !c.space && !c.alternate && !c.zero && !c.width_argument &&
               c.width == 0 && c.precision < 0 && !c.precision_argument && c.size == length::none;
    default:
        return false;
    }
}

void pad(writer& out, char with, int count)
{
    static constexpr char blanks[] = "                                ";
    static constexpr char zeros[] = "00000000000000000000000000000000";
    const char* const block = with == '0' ? zeros : blanks;
    constexpr int block_size = sizeof blanks - 1;
    for (; count > 0; count -= block_size) {
        out.put(block, static_cast<std::size_t>(count < block_size ? count : block_size));
    }
}

// Writes prefix (a sign or 0x), `zeros` zeros and the body within the field's width.
void field(writer& out, const conversion& c, const char* prefix, int zeros, const char* body, int body_size,
           bool zero_fill)
{
    const int prefix_size = static_cast<int>(std::strlen(prefix));
    const int size = prefix_size + zeros + body_size;
    const int fill = c.width > size ? c.width - size : 0;
    if (!c.left && !zero_fill) {
        pad(out, ' ', fill);
    }
    out.put(prefix, static_cast<std::size_t>(prefix_size));
    pad(out, '0', zeros + (!c.left && zero_fill ? fill : 0));
    out.put(body, static_cast<std::size_t>(body_size));
    if (c.left) {
        pad(out, ' ', fill);
    }
}

// Writes `value` in `base` at the end of `end`, returning where the digits start.
char* digits_of(std::uint64_t value, unsigned base, bool upper, char* end)
{
    if (base == 10) {  // the common case, by multiplication instead of division
        do {
            *--end = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        return end;
    }
    const char* const set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        *--end = set[value % base];
        value /= base;
    } while (value != 0);
    return end;
}

std::uint64_t unsigned_argument(length size, va_list& arguments)
{
    switch (size) {
    case length::hh:
        return static_cast<unsigned char>(va_arg(arguments, unsigned));
    case length::h:
        return static_cast<unsigned short>(va_arg(arguments, unsigned));
    case length::l:
        return va_arg(arguments, unsigned long);
    case length::ll:
        return va_arg(arguments, unsigned long long);
    // NOLINTNEXTLINE(bugprone-branch-clone): these types coincide on some platforms only
    case length::j:
        return va_arg(arguments, std::uintmax_t);
    case length::z:
        return va_arg(arguments, std::size_t);
    case length::t:
        return static_cast<std::make_unsigned_t<std::ptrdiff_t>>(va_arg(arguments, std::ptrdiff_t));
    case length::none:
    case length::other:
        break;
    }
    return va_arg(arguments, unsigned);
}

long long signed_argument(length size, va_list& arguments)
{
    switch (size) {
    case length::hh:
        return static_cast<signed char>(va_arg(arguments, int));
    case length::h:
        return static_cast<short>(va_arg(arguments, int));
    case length::l:
        return va_arg(arguments, long);
    case length::ll:
        return va_arg(arguments, long long);
    // NOLINTNEXTLINE(bugprone-branch-clone): these types coincide on some platforms only
    case length::j:
        return va_arg(arguments, std::intmax_t);
    case length::z:
        return static_cast<long long>(va_arg(arguments, std::make_signed_t<std::size_t>));
    case length::t:
        return va_arg(arguments, std::ptrdiff_t);
    case length::none:
    case length::other:
        break;
    }
    return va_arg(arguments, int);
}

void write_integer(writer& out, const conversion& c, va_list& arguments)
{
    std::uint64_t magnitude = 0;
    const char* prefix = "";
    if (c.letter == 'd' || c.letter == 'i') {
        const long long value = signed_argument(c.size, arguments);
        // Negated in unsigned arithmetic, which also holds the most negative value.
        magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        prefix = value < 0 ? "-" : c.plus ? "+" : c.space ? " " : "";
    } else {
        magnitude = unsigned_argument(c.size, arguments);
    }
    const unsigned base = c.letter == 'o' ? 8 : c.letter == 'x' || c.letter == 'X' ? 16 : 10;
    char text[24];
    char* const end = text + sizeof text;
    char* start = digits_of(magnitude, base, c.letter == 'X', end);
    if (magnitude == 0 && c.precision == 0) {
        start = end;  // precision 0 writes no digit for 0
    }
    const int size = static_cast<int>(end - start);
    int zeros = c.precision > size ? c.precision - size : 0;
    if (c.alternate && base == 8 && zeros == 0 && (size == 0 || *start != '0')) {
        zeros = 1;
    }
    if (c.alternate && base == 16 && magnitude != 0) {
        prefix = c.letter == 'X' ? "0X" : "0x";
    }
    field(out, c, prefix, zeros, start, size, c.zero && c.precision < 0);
}

void write_text(writer& out, const conversion& c, const char* text, int size)
{
    field(out, c, "", 0, text, size, false);
}

// %f of a finite value below 2^63 in magnitude, from the value's exact binary form, rounded to
// nearest with ties to even as the C library does; `body` receives the digits without a sign.
int fixed_digits(double magnitude, int precision, char* body)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int exponent = (biased == 0 ? 1 : biased) - 1075;  // magnitude = mantissa * 2^exponent

    std::uint64_t scale = 1;
    for (int i = 0; i < precision; ++i) {
        scale *= 10;
    }
    // The whole part is exact; the fraction, scaled, is rounded. No 128-bit division is needed,
    // which would call into libgcc_s.
    std::uint64_t whole = 0;
    std::uint64_t part = 0;
    if (exponent >= 0) {
        whole = mantissa << exponent;
    } else {
        const int shift = -exponent;
        whole = shift < 64 ? mantissa >> shift : 0;
        const std::uint64_t fraction_bits = shift < 64 ? mantissa - (whole << shift) : mantissa;
        if (shift < 128) {
            const uint128 product = uint128{fraction_bits} * scale;
            part = static_cast<std::uint64_t>(product >> shift);
            const uint128 rest = product - (uint128{part} << shift);
            const uint128 half = uint128{1} << (shift - 1);
            const bool odd = ((precision > 0 ? part : whole) & 1) != 0;
            if (rest > half || (rest == half && odd)) {
                ++part;
            }
        }  // else below 2^53 * 10^9 * 2^-128 in the last place: rounds to 0
        if (part == scale) {
            part = 0;
            ++whole;
        }
    }

    char text[48];
    char* const end = text + sizeof text;
    char* start = end;
    if (precision > 0) {
        for (int i = 0; i < precision; ++i) {
            *--start = static_cast<char>('0' + part % 10);
            part /= 10;
        }
        *--start = '.';
    }
    start = digits_of(whole, 10, false, start);
    const auto size = static_cast<int>(end - start);
    std::memcpy(body, start, static_cast<std::size_t>(size));
    return size;
}

void write_fixed(writer& out, const conversion& c, va_list& arguments)
{
    const double value = va_arg(arguments, double);
    const int precision = c.precision < 0 ? 6 : c.precision;
    const double magnitude = std::fabs(value);
    // 309 integer digits, the point and the fraction at most.
    char body[320];
    int size = 0;
    if (std::isfinite(magnitude) && magnitude < 0x1p63) {
        size = fixed_digits(magnitude, precision, body);
    } else {
        // Too large for the exact arithmetic here, or inf and nan: rare enough for the C library.
        const char format[] = {'%', '.', '*', c.letter, '\0'};
        size = std::snprintf(body, sizeof body, format, precision, magnitude);
        size = size < 0 ? 0 : size;
    }
    const char* const sign = std::signbit(value) ? "-" : c.plus ? "+" : c.space ? " " : "";
    field(out, c, sign, 0, body, size, c.zero && std::isfinite(value));
}

}  // namespace

bool handles(const char* format)
{
    for (const char* p = format; *p != '\0';) {
        if (*p++ != '%') {
            continue;
        }
        conversion c;
        if (!parse(p, c) || !supported(c)) {
            return false;
        }
    }
    return true;
}

bool write(sink& out, const char* format, va_list arguments)
{
    writer pieces(out);
    // A copy of its own, so that the helpers can take it by reference on every platform.
    va_list own;
    va_copy(own, arguments);
    const char* p = format;
    for (;;) {
        const char* const conversion_at = std::strchr(p, '%');
        if (conversion_at == nullptr) {
            pieces.put(p, std::strlen(p));
            break;
        }
        pieces.put(p, static_cast<std::size_t>(conversion_at - p));
        p = conversion_at;
        ++p;
        // The plain %d, %c and %s that nearly every format holds, without the general path.
        if (p[0] == 'd') {
            const int value = va_arg(own, int);
            char digits[12] = {};
            char* const end = digits + sizeof digits;
            char* start = digits_of(
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value), 10,
                false, end);
            if (value < 0) {
                *--start = '-';
            }
            pieces.put(start, static_cast<std::size_t>(end - start));
            ++p;
            continue;
        }
        if (p[0] == 'c') {
            const auto character = static_cast<char>(va_arg(own, int));
            pieces.put(&character, 1);
            ++p;
            continue;
        }
        if (p[0] == 's') {
            const char* const text_argument = va_arg(own, const char*);
            if (text_argument != nullptr) {
                pieces.put(text_argument, std::strlen(text_argument));
                ++p;
                continue;
            }
            pieces.put("(null)", 6);
            ++p;
            continue;
        }
        conversion c;
        if (!parse(p, c) || !supported(c)) {
            va_end(own);
            out.written = 0;
            return false;
        }
        if (c.width_argument) {
            c.width = va_arg(own, int);
            if (c.width < 0) {
                c.left = true;
                c.width = c.width == INT_MIN ? INT_MAX : -c.width;
            }
        }
        if (c.precision_argument) {
            const int precision = va_arg(own, int);
            c.precision = precision < 0 ? -1 : precision;
        }
        switch (c.letter) {
        case '%':
            pieces.put("%", 1);
            break;
        case 'c': {
            const auto character = static_cast<char>(va_arg(own, int));
            write_text(pieces, c, &character, 1);
            break;
        }
        case 's': {
            const char* text_argument = va_arg(own, const char*);
            if (text_argument == nullptr) {
                text_argument = c.precision < 0 || c.precision >= 6 ? "(null)" : "";
            }
            int size = 0;
            while ((c.precision < 0 || size < c.precision) && text_argument[size] != '\0') {
                ++size;
            }
            write_text(pieces, c, text_argument, size);
            break;
        }
        case 'f':
        case 'F':
            write_fixed(pieces, c, own);
            break;
        default:
            write_integer(pieces, c, own);
            break;
        }
    }
    va_end(own);
    return pieces.finish();
}

}  // namespace console::format
