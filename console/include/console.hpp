// The console as the programs see it.
//
// Programs hold text as single bytes of Windows-1254; the console speaks UTF-8. Input is decoded
// before any read sees it and output is encoded as it leaves, so a program never meets UTF-8.
//
// Reads take their target by reference and buffers as arrays, so a buffer's capacity is never
// typed twice and never exceeded. The plain reads are for a program that needs the value: when
// none can be stored they report it on standard error and end the program with status 1. The
// try_ reads report what happened instead, for the few programs that give a failed read a meaning.
//
// All output goes through one buffer, flushed before any read that could wait for input, before
// the key wait, when full, and at exit. A failed write is reported and ends the program with
// status 1, so a program never ends with status 0 after losing output.
#pragma once

#include <cstddef>

// The printf dialect the format checks hold the formats to. On MinGW "printf" names the Microsoft
// runtime's, which lacks %zu and %lld; the library formats with the C99 one everywhere.
#if defined(__MINGW32__)
#define CONSOLE_PRINTF_FORMAT gnu_printf
#else
#define CONSOLE_PRINTF_FORMAT printf
#endif

namespace console {

// What a read did.
enum class status {
    stored,        // the value was stored
    not_a_number,  // no number here: nothing stored, the text stays unread
    out_of_range,  // a number that its type cannot hold: its characters are consumed, nothing stored
    end_of_input,  // input ended first: nothing stored
};

// What a text read does with characters beyond its buffer's capacity. Either way they are read
// and dropped; `warn` also says so on standard error.
enum class overflow { warn, drop };

// The value get_char() gives at the end of input.
inline constexpr int end_of_input = -1;

// As "%d": skips white space, reads an optionally signed decimal integer and leaves the
// character after it unread. A value outside 32 bits is out of range.
status try_read(int& value);
void read(int& value);

// As "%f": the same for a decimal real (digits, point, exponent), rounded once to a 32-bit real.
// inf, nan, hexadecimal and values beyond the 32-bit range are not accepted.
status try_read(float& value);
void read(float& value);

status try_read_word(char* into, std::size_t room, overflow rest);
status try_read_line(char* into, std::size_t room, overflow rest);

// As "%s": skips white space and stores the following word, at most N-1 characters of it, and a
// zero byte. The rest of a longer word is read and dropped.
template <std::size_t N>
status try_read_word(char (&buffer)[N], overflow rest = overflow::warn)
{
    return try_read_word(buffer, N, rest);
}
template <std::size_t N>
void read_word(char (&buffer)[N], overflow rest = overflow::warn);

// A line read: the characters up to the line break, which is consumed and not stored; at most N-1
// of them and a zero byte. The rest of a longer line is read and dropped.
template <std::size_t N>
status try_read_line(char (&buffer)[N], overflow rest = overflow::warn)
{
    return try_read_line(buffer, N, rest);
}
template <std::size_t N>
void read_line(char (&buffer)[N], overflow rest = overflow::warn);

// As "%c": the very next character, a blank or a line break included.
status try_read_char(char& c);
void read_char(char& c);

// As getchar: the next character as a value 0 to 255, or end_of_input.
int get_char();

// Drops what was typed but not yet read: the rest of the current line, line break included, when
// the last read stopped inside one; on a terminal, everything typed ahead as well, and nothing
// typed later (it never waits there for the rest of a line that Ctrl-D handed over early).
void discard_input();

// Drops the rest of the current line from where the last read stopped, line break included, also
// when that is the line's start: for a program that asks again after a line it could not use.
void skip_line();

// On a terminal, waits for one key, without echo and without Enter, and consumes it whole; the
// terminal's settings are restored afterwards, also when a signal ends the program meanwhile.
// Only a key pressed after the wait began counts: what was typed ahead (as discard_input drops
// it, and the rest of a line already read) is dropped first, so that neither a second Enter nor
// a paste ends the wait or leaves text behind. When standard input is not a terminal, returns at
// once and drops nothing.
void wait_for_key();

// printf, into the output buffer.
[[gnu::format(CONSOLE_PRINTF_FORMAT, 1, 2)]] void print(const char* format, ...);
// puts: the text, then a line break.
void put_line(const char* text);
// putchar: one byte, a zero byte included.
void put_char(char c);

// Writes "<program>: <message>" on standard error and goes on.
[[gnu::format(CONSOLE_PRINTF_FORMAT, 1, 2)]] void warn(const char* format, ...);
// Writes "<program>: <message>" on standard error and ends the program with status 1.
[[noreturn, gnu::format(CONSOLE_PRINTF_FORMAT, 1, 2)]] void fail(const char* format, ...);
// Ends the program with status 1 for a read that stored nothing, saying why: a rejected number's
// message quotes what was typed (`not a number: "abc"`), cut short after 20 characters.
[[noreturn]] void fail(status why);
// Reports a read that stored nothing as fail(status) does, and goes on: for a program that asks
// again. Call it before reading on, so that the message can quote what was rejected.
void report(status why);

template <std::size_t N>
void read_word(char (&buffer)[N], overflow rest)
{
    if (const status got = try_read_word(buffer, N, rest); got != status::stored) {
        fail(got);
    }
}

template <std::size_t N>
void read_line(char (&buffer)[N], overflow rest)
{
    if (const status got = try_read_line(buffer, N, rest); got != status::stored) {
        fail(got);
    }
}

}  // namespace console
