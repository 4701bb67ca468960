// printf formatting without the C library's printf machinery, for the conversions that console
// programs write: loading and running vfprintf costs a small program a third of its memory and
// most of its time per line of output.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace console::format {

// Where formatted text goes, piece by piece.
struct sink {
    void (*put)(void* context, const char* text, std::size_t size);
    void* context;
};

// Whether `format` holds only what `write` formats itself: the conversions d i u o x X c s f F
// and %%, with the flags - + blank # 0, a width and a precision (also as *), and the length
// modifiers hh h l ll j z t. Anything else (e g a p n, long double, positional arguments) is
// left to the C library.
bool handles(const char* format);

// Writes `format` with its arguments to `out`, byte for byte as vsnprintf would. Only for a
// format that `handles` accepts.
void write(const sink& out, const char* format, va_list arguments);

}  // namespace console::format
