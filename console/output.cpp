#include "output.hpp"

#include <cstdarg>
#include <cstdint>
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
    const bool failed = used > 0 && !platform::write_output(buffer, used);
    used = 0;
    if (failed) {
        report_write_error();
    }
    platform::restore_terminal();
    if (failed) {
        std::_Exit(1);
    }
}

const bool flushed_at_exit = std::atexit(flush_at_exit) == 0;

// Whether all of the `size` bytes at `text`, at least eight, are ASCII: eight at a time, the
// last eight overlapping the others.
bool all_ascii(const char* text, std::size_t size)
{
    std::uint64_t any = 0;
    std::uint64_t eight = 0;
    for (std::size_t i = 0; i + sizeof eight <= size; i += sizeof eight) {
        std::memcpy(&eight, text + i, sizeof eight);
        any |= eight;
    }
    std::memcpy(&eight, text + size - sizeof eight, sizeof eight);
    return ((any | eight) & 0x8080808080808080U) == 0;
}

// Appends Windows-1254 text, encoding its upper half as UTF-8.
void append(const char* text, std::size_t size)
{
    if (size >= 8 && size <= capacity - used && all_ascii(text, size)) {
        std::memcpy(buffer + used, text, size);
        used += size;
        return;
    }
    while (size > 0) {
        if (capacity - used < 3) {
            output::flush();
        }
        // As much as surely fits, each byte taking three at most.
        const std::size_t chunk = (capacity - used) / 3 < size ? (capacity - used) / 3 : size;
        char* out = buffer + used;
        std::size_t i = 0;
        while (i < chunk) {
            // Eight plain ASCII bytes at a time, the usual case.
            std::uint64_t eight = 0;
            if (chunk - i >= sizeof eight) {
                std::memcpy(&eight, text + i, sizeof eight);
                if ((eight & 0x8080808080808080U) == 0) {
                    std::memcpy(out, &eight, sizeof eight);
                    out += sizeof eight;
                    i += sizeof eight;
                    continue;
                }
            }
            const auto byte = static_cast<unsigned char>(text[i++]);
            if (byte < 0x80) {
                *out++ = static_cast<char>(byte);
            } else {
                out += codepage::to_utf8(byte, out);
            }
        }
        used = static_cast<std::size_t>(out - buffer);
        text += chunk;
        size -= chunk;
    }
}

// Takes the `size` bytes of Windows-1254 text written at the end of the buffer into it, encoding
// them as UTF-8 in place: from the back, into the room after them that each byte's three allow.
void take_written(std::size_t size, bool ascii = false)
{
    char* const text = buffer + used;
    if (ascii || (size >= 8 ? all_ascii(text, size) : size == 0)) {
        used += size;
        return;
    }
    std::size_t longer = 0;
    char form[3];
    for (std::size_t i = 0; i < size; ++i) {
        if (const auto byte = static_cast<unsigned char>(text[i]); byte >= 0x80) {
            longer += codepage::to_utf8(byte, form) - 1;
        }
    }
    char* from = text + size;
    char* to = from + longer;
    while (from > text) {
        const auto byte = static_cast<unsigned char>(*--from);
        if (byte < 0x80) {
            *--to = static_cast<char>(byte);
        } else {
            const std::size_t length = codepage::to_utf8(byte, form);
            to -= length;
            std::memcpy(to, form, length);
        }
    }
    used += size + longer;
}

// Room at the end of the buffer for text to be written in place and then encoded.
std::size_t room()
{
    return (capacity - used) / 3;
}

// One print in progress. Its format is checked whole only when its output does not fit in the
// buffer: before any of it is flushed, so that a format left to the C library can still be taken
// back.
struct printing {
    const char* format;
    std::size_t start;  // where its output begins in the buffer
    bool checked;
};

bool more_room(void* context, std::size_t written, char*& more, std::size_t& size)
{
    auto& print = *static_cast<printing*>(context);
    take_written(written);
    if (!print.checked) {
        print.checked = true;
        if (!format::handles(print.format)) {
            return false;
        }
    }
    output::flush();
    more = buffer + used;
    size = room();
    return true;
}

// print by the C library, for the conversions that the library does not format itself.
void print_by_c_library(const char* format, va_list arguments)
{
    va_list again;
    va_copy(again, arguments);
    char text[512];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    if (length < 0) {
        fail("cannot format output");
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof text) {
        append(text, size);
        va_end(again);
        return;
    }
    // Longer than any text a program holds; format it once more, into room of its size.
    char* large = static_cast<char*>(std::malloc(size + 1));
    if (large == nullptr) {
        fail("out of memory");
    }
    std::vsnprintf(large, size + 1, format, again);
    va_end(again);
    append(large, size);
    std::free(large);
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
    va_start(arguments, format);
    printing print{format, used, false};
    format::sink room_for_it{buffer + used, room(), more_room, &print};
    if (format::write(room_for_it, format, arguments)) {
        take_written(room_for_it.written, room_for_it.ascii);
    } else {
        used = print.start;                     // nothing of it has been flushed
        print_by_c_library(format, arguments);  // untouched: the formatting used a copy
    }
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
