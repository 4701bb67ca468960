#include "output.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.hpp"
#include "console.hpp"
#include "format.hpp"
#include "platform.hpp"

namespace console {
namespace {

// Large enough that a run's output seldom needs more than one write between two reads.
constexpr std::size_t capacity = 1 << 16;
char buffer[capacity];
std::size_t used = 0;

void report_write_error()
{
    warn("write error: %s", platform::last_error());
}

// Called as the program ends: a failure here can no longer change the status through exit().
void flush_at_exit()
{
    if (used > 0 && !platform::write_output(buffer, used)) {
        used = 0;
        report_write_error();
        std::_Exit(1);
    }
    used = 0;
}

const bool flushed_at_exit = std::atexit(flush_at_exit) == 0;

// Appends Windows-1254 text, encoding its upper half as UTF-8.
void append(const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (capacity - used < 3) {
            output::flush();
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            buffer[used++] = static_cast<char>(byte);
        } else {
            used += codepage::to_utf8(byte, buffer + used);
        }
    }
}

void append_piece(void* /*context*/, const char* text, std::size_t size)
{
    append(text, size);
}

}  // namespace

void output::flush()
{
    static_cast<void>(flushed_at_exit);
    if (used == 0) {
        return;
    }
    const std::size_t size = used;
    used = 0;
    if (!platform::write_output(buffer, size)) {
        report_write_error();
        std::exit(1);
    }
}

void print(const char* format, ...)
{
    va_list arguments;
    if (format::handles(format)) {
        va_start(arguments, format);
        format::write({append_piece, nullptr}, format, arguments);
        va_end(arguments);
        return;
    }
    char text[512];
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) {
        fail("cannot format output");
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof text) {
        append(text, size);
        return;
    }
    // Longer than any text a program holds; format it once more, into room of its size.
    char* large = static_cast<char*>(std::malloc(size + 1));
    if (large == nullptr) {
        fail("out of memory");
    }
    va_start(arguments, format);
    std::vsnprintf(large, size + 1, format, arguments);
    va_end(arguments);
    append(large, size);
    std::free(large);
}

void put_line(const char* text)
{
    append(text, std::strlen(text));
    append("\n", 1);
}

void put_char(char c)
{
    append(&c, 1);
}

}  // namespace console
