// How to run one row by hand: the program's build where the check compiled it, what to type at
// the terminal, and a pipe that types the same where the row has no key.
#pragma once

#include <string>

#include "build.hpp"
#include "rows.hpp"

namespace console_exercises {

// `given` is the path the learner named; `ready` what the check made of it; `clock`, for a row
// whose numbers are drawn, the fixed clock of the run the check showed.
std::string by_hand(const row& r, const std::string& given, const prepared& ready, const std::string& program,
                    const std::string& clock = {});

// `text` as one word for a POSIX shell.
std::string shell_quoted(const std::string& text);

}  // namespace console_exercises
