#include "input.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.hpp"
#include "console.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// Standard input, decoded: buffer[next, end) is Windows-1254 text not yet read, and
// buffer[end, end + undecoded) the start of a UTF-8 sequence whose other bytes have not arrived.
constexpr std::size_t capacity = 1 << 16;
char buffer[capacity];
std::size_t next = 0;
std::size_t end = 0;
std::size_t undecoded = 0;
bool ended = false;  // the end of input was seen; it stays ended
bool at_line_start = true;
// The first characters taken since white space was last skipped, and how many were taken: the
// text of a number that was out of range, for its diagnostic.
char taken_text[input::quoted_characters + 1];
std::size_t taken = 0;

// Reads more input, waiting for it if need be. False at the end of input.
bool fill()
{
    if (ended) {
        return false;
    }
    if (next > 0) {
        std::memmove(buffer, buffer + next, end - next + undecoded);
        end -= next;
        next = 0;
    }
    const bool echoed = terminal::echoed_before_read();
    output::flush();  // a prompt must be visible before the read waits
    const std::size_t start = end;
    const std::ptrdiff_t read = platform::read_input(buffer + end + undecoded, capacity - end - undecoded);
    if (read < 0) {
        fail("cannot read input: %s", platform::last_error());
    }
    const auto got = static_cast<std::size_t>(read);
    if (got == 0) {
        ended = true;
    } else {
        terminal::input_read(buffer[end + undecoded + got - 1], echoed);
    }
    const auto done = codepage::decode_utf8(buffer + start, undecoded + got, ended);
    end = start + done.written;
    undecoded = undecoded + got - done.consumed;
    std::memmove(buffer + end, buffer + start + done.consumed, undecoded);
    return end > start || !ended;
}

// Makes at least `count` characters available if input holds that many. False if it does not.
bool have(std::size_t count)
{
    while (end - next < count) {
        if (!fill()) {
            return false;
        }
    }
    return true;
}

// The character `ahead` places on, or end_of_input. Inline for the common case, in which the
// character is already in the buffer.
inline int peek(std::size_t ahead = 0)
{
    if (next + ahead < end) [[likely]] {
        return static_cast<unsigned char>(buffer[next + ahead]);
    }
    return have(ahead + 1) ? static_cast<unsigned char>(buffer[next + ahead]) : end_of_input;
}

inline int take()
{
    const int c = peek();
    if (c != end_of_input) {
        ++next;
        at_line_start = c == '\n';
        if (taken < sizeof taken_text) {
            taken_text[taken] = static_cast<char>(c);
        }
        ++taken;
    }
    return c;
}

bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_sign(int c)
{
    return c == '+' || c == '-';
}

// Takes a sign if one is next: '-' for a minus, '+' otherwise.
int take_sign()
{
    return is_sign(peek()) ? take() : '+';
}

void skip_space()
{
    while (is_space(peek())) {
        take();
    }
    taken = 0;
}

// Reads the rest of a text that did not fit, up to (not including) `stop`, and says so.
void drop_rest(bool (*stop)(int), std::size_t capacity_left, overflow rest, const char* what)
{
    if (stop(peek())) {
        return;
    }
    while (!stop(peek())) {
        take();
    }
    if (rest == overflow::warn) {
        warn("%s too long, cut to %zu characters", what, capacity_left);
    }
}

bool ends_word(int c)
{
    return c == end_of_input || is_space(c);
}

bool ends_line(int c)
{
    return c == end_of_input || c == '\n';
}

// Copies characters into `text` up to `room` of them or a character that `stop` accepts (which
// stays unread), straight from the buffer: the loop of every word and line read. `find` gives
// the length of the run of characters in [from, from + size) that `stop` does not accept.
template <typename Find>
std::size_t copy_until(char* text, std::size_t room, Find find)
{
    std::size_t length = 0;
    while (length < room && have(1)) {
        const std::size_t limit = end - next < room - length ? end - next : room - length;
        const std::size_t run = find(buffer + next, limit);
        std::memcpy(text + length, buffer + next, run);
        if (run > 0) {
            next += run;
            length += run;
            at_line_start = false;  // a line break always stops the copy
        }
        if (run < limit) {
            break;
        }
    }
    return length;
}

// The significant digits of a real that strtof rounds from. Every float and every point halfway
// between two floats has fewer than this (at most 113), so the digits beyond only tell whether
// the value lies above the last one kept, and a single 1 in their place tells strtof the same.
constexpr std::size_t kept_digits = 120;

}  // namespace

void input::reset()
{
    next = 0;
    end = 0;
    undecoded = 0;
    ended = false;
    at_line_start = true;
    taken = 0;
}

input::text input::rejected(status why)
{
    if (why == status::out_of_range) {
        return {taken_text, taken < quoted_characters ? taken : quoted_characters, taken > quoted_characters};
    }
    // Not a number: the word that stays unread, as far as it is here already. Looking further
    // would wait for input.
    std::size_t size = 0;
    while (next + size < end && size <= quoted_characters && !is_space(peek(size))) {
        ++size;
    }
    return {buffer + next, size < quoted_characters ? size : quoted_characters, size > quoted_characters};
}

status try_read(int& value)
{
    skip_space();
    const int first = peek();
    const std::size_t digits_at = is_sign(first) ? 1 : 0;
    if (first == end_of_input) {
        return status::end_of_input;
    }
    if (!is_digit(peek(digits_at))) {
        return status::not_a_number;
    }
    const bool negative = first == '-';
    if (digits_at == 1) {
        take();
    }
    // Accumulated as a negative number, which reaches one further than a positive one. All the
    // digits are consumed, also those of a number too large to hold.
    const long long limit = negative ? INT_MIN : -static_cast<long long>(INT_MAX);
    long long number = 0;
    bool fits = true;
    while (is_digit(peek())) {
        const int digit = take() - '0';
        if (fits) {
            number = number * 10 - digit;
            fits = number >= limit;
        }
    }
    if (!fits) {
        return status::out_of_range;
    }
    value = static_cast<int>(negative ? number : -number);
    return status::stored;
}

status try_read(float& value)
{
    skip_space();
    if (peek() == end_of_input) {
        return status::end_of_input;
    }
    // A number starts [sign] digit or [sign] . digit; anything else stays unread. 0x... is
    // hexadecimal in C, and no decimal number the console accepts.
    const std::size_t sign = is_sign(peek()) ? 1 : 0;
    if (!is_digit(peek(sign)) && !(peek(sign) == '.' && is_digit(peek(sign + 1)))) {
        return status::not_a_number;
    }
    if (peek(sign) == '0' && (peek(sign + 1) == 'x' || peek(sign + 1) == 'X')) {
        return status::not_a_number;
    }
    // From here on the characters are consumed as they are scanned, so that looking ahead never
    // reaches further than an exponent's first digit, however long the number. It is handed to
    // strtof as [sign] 0.D e<power>, D its first significant digits: zeros before them only move
    // the point, and an exponent of any length is summed up here, since not every C library
    // takes one beyond a few thousand.
    char text[kept_digits + 16];  // sign, "0.", the digits, a 1 for the rest, "e-46", zero byte
    std::size_t size = 0;
    text[size++] = static_cast<char>(take_sign());
    text[size++] = '0';
    text[size++] = '.';
    const std::size_t first = size;
    long long power = 0;
    bool more = false;  // a nonzero digit beyond those kept
    const auto digit = [&](int c, bool before_point) {
        if (size == first && c == '0') {
            power -= before_point ? 0 : 1;
            return;
        }
        power += before_point ? 1 : 0;
        if (size - first < kept_digits) {
            text[size++] = static_cast<char>(c);
        } else {
            more = more || c != '0';
        }
    };
    while (is_digit(peek())) {
        digit(take(), true);
    }
    if (peek() == '.') {
        take();
        while (is_digit(peek())) {
            digit(take(), false);
        }
    }
    if (peek() == 'e' || peek() == 'E') {
        const std::size_t exponent_sign = is_sign(peek(1)) ? 1 : 0;
        if (is_digit(peek(1 + exponent_sign))) {
            take();
            const bool below = take_sign() == '-';
            long long exponent = 0;
            while (is_digit(peek())) {
                const int d = take() - '0';
                exponent = exponent < 1'000'000'000'000 ? exponent * 10 + d : exponent;
            }
            power += below ? -exponent : exponent;
        }
    }
    // 0.D is at least 0.1 when D has digits: beyond 10^39 no float holds it, below 10^-46 the
    // nearest float is 0. strtof decides the rest.
    if (size > first && power > 39) {
        return status::out_of_range;
    }
    if (size == first || power < -46) {
        size = first;  // [sign] 0. e0
        power = 0;
        more = false;
    }
    if (more) {
        text[size++] = '1';
    }
    std::snprintf(text + size, sizeof text - size, "e%d", static_cast<int>(power));
    // Beyond the largest float strtof gives infinity; below the smallest, the nearest float.
    const float read = std::strtof(text, nullptr);
    if (std::isinf(read)) {
        return status::out_of_range;
    }
    value = read;
    return status::stored;
}

status try_read_word(char* into, std::size_t room, overflow rest)
{
    skip_space();
    if (peek() == end_of_input) {
        return status::end_of_input;
    }
    const std::size_t length = copy_until(into, room - 1, [](const char* from, std::size_t size) {
        std::size_t run = 0;
        while (run < size && !is_space(static_cast<unsigned char>(from[run]))) {
            ++run;
        }
        return run;
    });
    into[length] = '\0';
    drop_rest(ends_word, room - 1, rest, "word");
    return status::stored;
}

status try_read_line(char* into, std::size_t room, overflow rest)
{
    if (peek() == end_of_input) {
        return status::end_of_input;
    }
    const std::size_t length = copy_until(into, room - 1, [](const char* from, std::size_t size) {
        const void* const line_break = std::memchr(from, '\n', size);
        return line_break == nullptr ? size
                                     : static_cast<std::size_t>(static_cast<const char*>(line_break) - from);
    });
    into[length] = '\0';
    drop_rest(ends_line, room - 1, rest, "line");
    if (peek() == '\n') {
        take();
    }
    return status::stored;
}

status try_read_char(char& c)
{
    const int got = take();
    if (got == end_of_input) {
        return status::end_of_input;
    }
    c = static_cast<char>(got);
    return status::stored;
}

int get_char()
{
    return take();
}

void read(int& value)
{
    if (const status got = try_read(value); got != status::stored) {
        fail(got);
    }
}

void read(float& value)
{
    if (const status got = try_read(value); got != status::stored) {
        fail(got);
    }
}

void read_char(char& c)
{
    if (const status got = try_read_char(c); got != status::stored) {
        fail(got);
    }
}

void skip_line()
{
    while (!ends_line(peek())) {
        take();
    }
    take();
}

namespace {

// On a terminal: drops everything typed before now, what the buffer holds and what the terminal
// holds typed ahead.
void drop_typed_ahead()
{
    next = end;
    undecoded = 0;
    at_line_start = true;
    platform::discard_typeahead();
}

}  // namespace

void discard_input()
{
    if (platform::is_terminal(platform::stream::input)) {
        // Only what was typed before now. A terminal hands over whole lines, so the rest of the
        // current one is here already, unless Ctrl-D ended it early: then nothing of it is to come,
        // and waiting for its line break would take the next line typed.
        drop_typed_ahead();
        return;
    }
    if (!at_line_start) {
        skip_line();
    }
}

void wait_for_key()
{
    if (!platform::is_terminal(platform::stream::input)) {
        return;
    }
    // Only a key pressed once the wait has begun ends it. What came before, a second Enter or the
    // rest of a paste, is dropped before the output that asks for the key goes out, so a key
    // pressed after seeing it is never dropped, and nothing typed ahead is left for the shell.
    drop_typed_ahead();
    output::flush();
    platform::read_key();
}

}  // namespace console
