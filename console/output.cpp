#include "output.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.hpp"
#include "console.hpp"
#include "platform.hpp"
#include "terminal.hpp"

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

// Writes out the buffer's `size` bytes, on a line of their own after a line that the user ended
// without a line break. False when that failed.
bool write_buffer(std::size_t size)
{
    if (terminal::output_needs_line_break() && !platform::write_output("\n", 1)) {
        return false;
    }
    if (!platform::write_output(buffer, size)) {
        return false;
    }
    terminal::output_written(buffer[size - 1]);
    return true;
}

// Called as the program ends: a failure here can no longer change the status through exit().
void flush_at_exit()
{
    const std::size_t size = used;
    used = 0;
    const bool failed = size > 0 && !write_buffer(size);
    if (failed) {
        report_write_error();
    } else {
        terminal::end_line_at_exit();
    }
    // After the last write, whether it worked or not: the console is the user's again.
    platform::restore_terminal();
    if (failed) {
        std::_Exit(1);
    }
}

// Registered as the library starts, before the program can print.
[[maybe_unused]] const bool flush_at_exit_registered = std::atexit(flush_at_exit) == 0;

// Appends Windows-1254 text, encoding its upper half as UTF-8: runs of ASCII are copied as they
// are, and each byte above 127 takes two or three.
void append(const char* text, std::size_t size)
{
    while (size > 0) {
        if (capacity - used < 3) {
            output::flush();
        }
        const std::size_t limit = size < capacity - used ? size : capacity - used;
        std::size_t ascii = 0;
        // Eight bytes at a time while none has its top bit set: most output is ASCII.
        for (std::uint64_t eight = 0; ascii + 8 <= limit; ascii += 8) {
            std::memcpy(&eight, text + ascii, 8);
            if ((eight & 0x8080808080808080U) != 0) {
                break;
            }
        }
        while (ascii < limit && static_cast<unsigned char>(text[ascii]) < 0x80) {
            ++ascii;
        }
        if (ascii == 0) {
            used += codepage::to_utf8(static_cast<unsigned char>(*text), buffer + used);
            ascii = 1;
        } else {
            std::memcpy(buffer + used, text, ascii);
            used += ascii;
        }
        text += ascii;
        size -= ascii;
    }
}

// Formats with the C library, then appends through the encoder. A text that fits in `local`, as
// nearly every one does, is formatted once; a longer one once more into memory of its own.
void vprint(const char* format, va_list arguments)
{
    char local[1024];
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(local, sizeof local, format, arguments);
    if (length < 0) {
        va_end(again);
        fail("cannot format output");
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof local) {
        append(local, size);
    } else {
        char* const text = static_cast<char*>(std::malloc(size + 1));
        if (text == nullptr) {
            va_end(again);
            fail("out of memory");
        }
        std::vsnprintf(text, size + 1, format, again);
        append(text, size);
        std::free(text);
    }
    va_end(again);
}

}  // namespace

void output::flush()
{
    if (used == 0) {
        return;
    }
    const std::size_t size = used;
    used = 0;
    if (!write_buffer(size)) {
        report_write_error();
        std::exit(1);
    }
}

void print(const char* format, ...)
{
    // A format without a conversion is its own text: no need to copy it through the C library.
    if (std::strchr(format, '%') == nullptr) {
        append(format, std::strlen(format));
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    vprint(format, arguments);
    va_end(arguments);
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
