// A row run through pipes instead of a terminal, as the Windows command runs it: nothing typed is
// echoed, and the console library's key wait, seeing a pipe, returns at once without a key. So
// the lines are sent all at once, no key is pressed, and the program's output is the row's
// screen without the echo of what was typed.
#pragma once

#include <optional>
#include <string>

#include "rows.hpp"

namespace console_exercises {

struct pipe_row {
    std::string input;     // the lines typed, in order (a key is not sent: it cannot be pressed)
    std::string expected;  // what the program writes, standard error included
    console_exercises::final_break final_break = final_break::not_judged;  // the row's
    bool presses_keys = false;  // the row presses a key, which the program must not wait for
};

// The row as a run through pipes, or none when its screen cannot be told apart from the echo
// (a step typed before what it should follow was shown) or it ends the input early (Ctrl-D).
std::optional<pipe_row> through_pipes(const row& r);

// Whether `output` is what the row expects through pipes: the same text, blanks at the end of a
// line aside, ending as the row's final line break says.
bool matches(const pipe_row& p, const std::string& output);

}  // namespace console_exercises
