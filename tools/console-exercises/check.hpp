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
    // For a row whose numbers are drawn, run with the program's clock fixed: the clock of the run
    // shown (UTC), the first that failed or else the first; empty for any other row.
    std::string clock = {};
};

// A row whose numbers are drawn (a page's {0-99}) runs this many times, each time with the
// program's clock fixed at another known time (clock_of()), where libfaketime can fix it, and
// passes only if every run passes: a program seeded with the clock draws other numbers in each
// run, and the same ones in every check. One run in ten or so shows a fault of the last of ten
// numbers (the tenth alone the largest); in 128 runs of independent draws all miss it about once
// in 300000 checks.
inline constexpr std::size_t drawn_runs = 128;
inline bool draws_numbers(const row& r)
{
    return r.page && r.screen.find(any_number) != std::string::npos;
}
// How many times check() runs the row: drawn_runs for one whose numbers are drawn where the clock
// can be fixed, else once (on Windows always once).
std::size_t runs_of(const row& r);
std::size_t runs_of(const std::vector<row>& rows);
// Says that rows whose numbers are drawn ran once, and why: the clock could not be fixed.
std::string drawn_once_note();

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
