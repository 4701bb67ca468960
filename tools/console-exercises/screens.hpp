// How a screen compares with a row's. Blanks at the end of a line never count (a terminal does
// not show them), the line break at the very end is judged apart from the screen (by the program's
// own last byte: see final_break), and in a page's transcript {0-99} stands for a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rows.hpp"

namespace console_exercises {

enum class match {
    same,     // exactly
    partial,  // not yet: the screen may still grow into it
    differs,
};

// The screen as a page writes it: no blanks at the end of a line.
std::string without_trailing_blanks(std::string_view text);

// A final screen as it is compared: no blanks at the end of a line, and no line break at the end.
std::string final_screen(std::string_view screen);

// `text` as it may stand in HTML or XML text and attribute values: & < > " escaped.
std::string markup_escaped(std::string_view text);

// How `screen` compares with `expected`, both taken without blanks at the end of a line; with
// `page`, {0-99} in `expected` matches 0 or a number from 1 to 99, and {largest} the largest of
// the numbers those before it matched. `difference` is set to where they first differ in
// `expected`.
match compare(std::string_view expected, std::string_view screen, bool page,
              std::size_t* difference = nullptr);

// Whether the final screen shows the row's, its last line break aside; `difference` as above,
// both in final_screen() form.
bool same_final_screen(const row& r, std::string_view screen, std::size_t* difference = nullptr);

// Whether a program whose own output ends with `last_byte` (none: it wrote nothing) keeps the
// row's rule for its final line break; a row that does not judge it is always kept.
bool final_break_kept(final_break rule, std::optional<char> last_byte);

// The hint for a final line break not kept, in words a learner can act on: in English, as the
// message that translated() looks up (po/tr.po has it).
const char* final_break_hint(final_break rule);

}  // namespace console_exercises
