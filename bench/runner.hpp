// Runs a program as a whole process for the benchmark: timed, traced, or with its output kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// How a process ended: its exit status, or 128 + the signal that ended it.
using exit_code = int;

struct timed_run {
    std::int64_t nanoseconds;  // wall time from start to end, as seen by the parent
    exit_code status;
};

// Runs `path` with `input` on a pipe as its standard input and its output sent to /dev/null.
// Input that fits in the pipe is there before the program starts; a longer input is written
// while the program reads it, through the largest pipe the system allows.
timed_run run_timed(const std::string& path, std::string_view input);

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

// Runs `path` with `input` on its standard input and returns its standard output.
std::string run_captured(const std::string& path, std::string_view input, exit_code& status);

}  // namespace bench
