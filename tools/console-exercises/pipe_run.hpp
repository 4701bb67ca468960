// One run of a learner's program through pipes, within the run's limits: what it writes to
// standard output with the given input. On a terminal the console library ends an unended line at
// exit, so the screen cannot tell whether the program's own output ends with a line break; its
// output through a pipe can.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sandbox.hpp"

namespace console_exercises {

// The program's standard output with `input` written to it and then closed; none when it did not
// end within the limits. Its standard error is dropped, or, with `error_output`, kept there (as much
// as the output limit allows).
std::optional<std::string> piped_output(const std::vector<std::string>& command, const std::string& input,
                                        const sandbox::limits& limits, std::string* error_output = nullptr);

}  // namespace console_exercises
