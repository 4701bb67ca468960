// printf formatting without the C library's printf machinery, for the conversions that console
// programs write: loading and running vfprintf costs a small program a third of its memory and
// most of its time per line of output.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace console::format {

// Where formatted text goes: room that the formatting fills. When it is full, `more` receives
// the count of bytes written there and gives new room, or returns false to stop the formatting.
// At the end, `written` holds the count of bytes written in the last room, and `ascii` whether
// all of them are below 128.
struct sink {
    char* room;
    std::size_t size;
    bool (*more)(void* context, std::size_t written, char*& room, std::size_t& size);
    void* context;
    std::size_t written = 0;
    bool ascii = false;
};

// Whether `format` holds only what `write` formats itself: the conversions d i u o x X c s f F
// and %%, with the flags - + blank # 0, a width and a precision (also as *), and the length
// modifiers hh h l ll j z t. Anything else (e g a p n, long double, positional arguments) is
// left to the C library.
bool handles(const char* format);

// Writes `format` with its arguments to `out`, byte for byte as vsnprintf would. Stops and
// returns false at the first conversion that `handles` would not accept (having written what came
// before it), or when `out` refuses more room.
bool write(sink& out, const char* format, va_list arguments);

}  // namespace console::format
