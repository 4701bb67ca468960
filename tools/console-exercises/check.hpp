// Checking one program against one exercise's rows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
    int expected_status = 0;
    ending end = {};
    // What a person at the terminal would have met, whatever the screen at the end: a line or a
    // key typed that the program never read (the kind of the first such step), output that was
    // not on the screen yet while it waited for input, a key read with echo on.
    std::optional<step::kind> not_read = {};
    bool output_after_input = false;
    bool key_echoed = false;
};

// How the rows of one check are run: how many at a time, and the time limit that all of them
// share, so that a program that hangs costs it once and not once a row. A row that starts when
// less than a fifth of the limit is left gets that fifth from its start.
struct check_plan {
    unsigned at_a_time = 1;
    std::chrono::milliseconds limit{};
    bool limit_per_row = false;  // each row has the limit of its own (on Windows)
};
// The processors this process may run on (as taskset or a container limits them).
unsigned processors();

check_plan plan_for(std::size_t rows, const sandbox::limits& limits = {});

// Runs each row on a pseudo-terminal against `command` (a path, then its arguments), several at a
// time as plan_for() says. `finished`, where given, is called with each row's result as soon as
// it and the rows before it are done, in the rows' order.
std::vector<row_result> check(const std::vector<std::string>& command, const std::vector<row>& rows,
                              const sandbox::limits& limits_given = {},
                              const std::function<void(const row_result&)>& finished = {});

}  // namespace console_exercises
