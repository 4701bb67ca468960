// Windows-1254 to UTF-8 and back.
#pragma once

#include <cstddef>

namespace console::codepage {

// The UTF-8 form of one Windows-1254 byte: 1 to 3 bytes written to `out`, their count returned.
// Bytes 0 to 127 and those that Windows-1254 leaves undefined are written as they are.
std::size_t to_utf8(unsigned char byte, char* out);

// The Windows-1254 byte for a Unicode code point, or '?' when Windows-1254 lacks it.
unsigned char from_code_point(char32_t code_point);

// Decodes UTF-8 in place: reads `size` bytes at `text` and writes their Windows-1254 form from
// `text` on, which never takes more room. A byte that is not part of valid UTF-8 is taken as the
// Windows-1254 byte of the same value. A valid but incomplete sequence at the end is left
// undecoded unless `complete` says no more bytes will follow.
struct decoded {
    std::size_t written;   // bytes of Windows-1254 written at `text`
    std::size_t consumed;  // bytes of input used; the rest is an incomplete sequence
};
decoded decode_utf8(char* text, std::size_t size, bool complete);

}  // namespace console::codepage
