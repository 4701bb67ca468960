// Decimal text to a 32-bit real, rounded once to nearest with ties to even, as strtof does:
// without the C library's strtod machinery, which costs a small program a fifth of its memory.
#pragma once

namespace console::decimal {

// `text` is [sign] digits [. digits] [e [sign] digits] or [sign] . digits ...: a number the
// console's "%f" has already found whole. False, with nothing stored, when its magnitude rounds
// beyond the largest 32-bit real; a value too small for one becomes 0.
bool to_float(const char* text, float& value);

}  // namespace console::decimal
