// A program on a pseudo-terminal, as a person runs it on a console: what it writes appears on
// the screen with the terminal's echo, and keys are typed into it. The checker and the exporter of
// its rows both run programs this way, under the limits of sandbox.hpp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox.hpp"

namespace console_exercises {

using namespace std::chrono_literals;
using duration = std::chrono::milliseconds;

// How a run ended.
// The argument vector for exec of `words`, which must outlive it: a pointer to each word, then
// the null pointer.
std::vector<char*> argv_of(std::vector<std::string>& words);

struct ending {
    int status = -1;               // exit status, or -1 when it did not exit by itself
    int signal = 0;                // the signal that ended it, or 0
    bool timed_out = false;        // stopped at the time limit
    bool still_waiting = false;    // stopped while it waited for input that would not come
    bool too_much_output = false;  // stopped for writing more than the output limit
};

class pty_run {
public:
    // Starts `command` (its first word a path) in a pseudo-terminal whose session it leads.
    pty_run(const std::vector<std::string>& command, const sandbox::limits& limits);
    ~pty_run();
    pty_run(const pty_run&) = delete;
    pty_run& operator=(const pty_run&) = delete;

    // The screen so far, with the terminal's CR LF as a line break alone.
    std::string screen() const;
    // Reads what the program wrote, waiting up to `limit` for it; false if nothing came.
    bool pump(duration limit);
    // Reads until the program has written nothing for `quiet`.
    void settle(duration quiet = 30ms);
    void type(std::string_view keys);
    bool running();
    // Whether the program now waits in a read of its standard input, and has gone back to it
    // since the last keys were typed (a line that is not ended yet wakes nothing: after one, call
    // expect_no_wake()).
    bool waits_for_input();
    void expect_no_wake() { typed_at_ = -1; }
    // Whether the program is in a read of its standard input at all.
    bool in_read() const;
    // Whether the terminal is in canonical mode (lines, with echo), as it is until a program
    // takes it out for a key wait.
    bool canonical() const;
    // Whether the time limit has passed.
    bool past_limit() const;
    // Waits for the end until the time limit; a program that waits for input `waiting_limit` long
    // without writing anything is stopped then.
    ending finish(duration waiting_limit);

private:
    void stop();
    long switches() const;  // how often the program has waited for something so far
    pid_t program() const;  // the learner's program itself: pid_, or its descendant when contained
    pid_t pid_ = -1;
    mutable pid_t program_ = -1;
    bool contained_ = false;
    long typed_at_ = -1;
    int master_ = -1;
    int slave_ = -1;
    std::string dir_;
    std::string drawn_;
    sandbox::limits limits_;
    std::chrono::steady_clock::time_point deadline_;
    ending end_;
};

}  // namespace console_exercises
