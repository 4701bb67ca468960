// Runs a program as a whole process for the benchmark: traced, or with its output kept; and runs
// the tool that times them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// How a process ended: its exit status, or 128 + the signal that ended it.
using exit_code = int;

struct traced_run {
    exit_code status = -1;
    long peak_kilobytes = 0;  // the process's peak resident memory, VmHWM, as it exits
    long pss_kilobytes = 0;   // its proportional memory, Pss, at its first read of standard input
                              // (as it exits, if it never reads)
    int waits = 0;            // read(2) calls on standard input while nothing was pending there
    int writes = 0;           // write(2) calls, to any descriptor
};

// Runs `path` under ptrace as a person at a keyboard would: each time the program waits on an
// empty standard input, the next of `lines` is typed (with its line break); after the last, the
// input is closed. False, with `why` set, if the run could not be traced.
bool run_traced(const std::string& path, const std::vector<std::string>& lines, traced_run& result,
                std::string& why);

// Runs a command (its first argument looked up on the PATH) with the benchmark's standard input
// and output, its standard error into `error_file`, and waits for it.
exit_code run_command(const std::vector<std::string>& arguments, const std::string& error_file);

// Runs `path` with `input` on its standard input and returns its standard output.
std::string run_captured(const std::string& path, std::string_view input, exit_code& status);

}  // namespace bench
