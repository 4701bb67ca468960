// What a failed row tells the learner besides the screens: how it ended, and what a common fault
// looks like where the screens first differ (a blank or a line break, bytes where letters are, a
// Windows code page on a UTF-8 terminal).
#pragma once

#include <string_view>

#include "check.hpp"

namespace console_exercises {

// Adds the hints that explain why `r` failed. `waited_for_enter`: the program read a line where
// the row pressed a key; `final_break_optional`: the last line break on the screen is the
// terminal's, so its lack is no fault.
void add_hints(row_result& r, bool waited_for_enter, bool final_break_optional);

// Adds the hints for what the program did to the terminal where a person would have met it: a
// line or key it never read, output it wrote only after the input, a key echoed, the terminal's
// settings not put back.
void add_terminal_hints(row_result& r);

// Where the program wrote on standard error text that `r`'s screen holds, run again with
// `error_output` apart from its screen: a hint naming that text. Lines of the console library's
// diagnostic form ("PROGRAM: message"), which belong on standard error, are no fault. Whether it
// gave the hint.
bool add_error_output_hint(row_result& r, std::string_view error_output);

// What the sanitizers said in `rerun`, the row run again with a build under them, as a hint on
// `r`: the fault and the line of the source where it happened. Nothing where they said nothing.
void add_sanitizer_hint(row_result& r, const row_result& rerun);

}  // namespace console_exercises
