// The Windows command's check: each row through pipes (no pseudo-terminal on Windows), the
// program in a job object that ends its whole tree, with a time limit, in an empty folder of its
// own. A key cannot be pressed through a pipe: the console library's key wait returns at once
// there, and a program that reads the console itself for its key is stopped at the time limit.
#pragma once

#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "rows.hpp"
#include "sandbox.hpp"

namespace console_exercises {

struct pipe_check {
    std::vector<row_result> results;    // the rows that can run through pipes
    std::vector<std::string> left_out;  // the names of those that cannot (they end the input early)
};

// Runs each row of `rows` that can run through pipes against the program `executable`.
pipe_check check_through_pipes(const std::string& executable, const std::vector<row>& rows,
                               const sandbox::limits& limits = {});

// What the result says first: how the rows were run.
inline constexpr const char* pipes_note =
    "Checked through pipes: nothing typed is echoed and no key can be pressed. A key wait must return "
    "at once when its input is a pipe (the console library's does); one that reads the console itself "
    "is stopped at the time limit.";

}  // namespace console_exercises
