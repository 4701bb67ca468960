// Checking one program against one exercise's rows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pty.hpp"
#include "rows.hpp"
#include "sandbox.hpp"

namespace console_exercises {

struct row_result {
    std::string program = {};
    std::string name = {};
    std::string group = {};
    std::string tries = {};
    bool passed = false;
    std::vector<step> typed = {};  // what the row types, in order
    std::size_t typed_count = 0;   // how much of it was typed before the program ended
    std::string expected = {};     // the row's screen at the end
    std::string actual = {};       // what the program's screen showed
    // Where the screens first differ, or npos where they agree.
    std::size_t first_difference = std::string::npos;
    std::vector<std::string> hints = {};
    // Faults the run itself shows, which the screens may not: a key pressed at a key wait came
    // back on the screen; what comes before an input was on the screen only after it (not
    // flushed while the program waited); the program wrote on its standard error.
    bool key_echoed = false;
    bool shown_late = false;
    bool wrote_error = false;
    int expected_status = 0;
    ending end = {};
};

// Runs each row on a pseudo-terminal against `command` (a path, then its arguments).
std::vector<row_result> check(const std::vector<std::string>& command, const std::vector<row>& rows,
                              const sandbox::limits& limits_given = {});

}  // namespace console_exercises
