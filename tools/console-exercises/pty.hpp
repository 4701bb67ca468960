// A program on a pseudo-terminal, as a person runs it on a console: what it writes appears on
// the screen with the terminal's echo, and keys are typed into it. The one terminal layer of the
// tree: the checker and the exporter of its rows run a learner's program on it under the limits
// of sandbox.hpp (pty_run), and the tests run the suite's programs on it (tests/support/run.hpp,
// which adds wine's console host).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox.hpp"

#if !defined(_WIN32)
#include <sys/types.h>
#include <termios.h>
#endif

namespace console_exercises {

using namespace std::chrono_literals;
using duration = std::chrono::milliseconds;

// The argument vector for exec of `words`, which must outlive it: a pointer to each word, then
// the null pointer.
std::vector<char*> argv_of(std::vector<std::string>& words);

// Writes all of `bytes` to `fd`, again where a signal interrupted it; stops at an error.
void write_all(int fd, std::string_view bytes);

// How a run ended.
struct ending {
    int status = -1;                // exit status, or -1 when it did not exit by itself
    int signal = 0;                 // the signal that ended it, or 0
    bool timed_out = false;         // stopped at the time limit
    bool still_waiting = false;     // stopped while it waited for input that would not come
    bool too_much_output = false;   // stopped for writing more than the output limit
    bool settings_changed = false;  // it ended with the terminal's settings not as it found them
    std::size_t unread = 0;         // bytes typed that it never read
};

// The rest is POSIX's: on Windows the rows run through pipes (runner_windows.hpp).
#if !defined(_WIN32)

// How a program is started on its terminal.
struct terminal_options {
    // As the leader of a session of its own whose controlling terminal this is; or as a job: in a
    // process group of its own without a controlling terminal, which SIGTSTP can stop (the system
    // ignores a stop of a session leader, which has nobody to continue it).
    bool session_leader = true;
    // Under the limits of the sandbox, in the working folder `dir`; or, without them, as it is.
    const sandbox::limits* limits = nullptr;
    std::string dir;
    // With the limits: inside bubblewrap too, where it can be used (sandbox::can_contain()).
    bool contain = false;
    // Standard error to a pipe of its own (read_error()), not to the screen: only to tell which
    // of the screen's text a program wrote there, never to judge a row.
    bool error_apart = false;
};

// How a process ended, as waitpid() said.
struct exit_state {
    int status = -1;  // exit status, or -1 when it did not exit by itself
    int signal = 0;   // the signal that ended it, or 0
};

// A pseudo-terminal of 80 columns by 24 lines with a program started on it. Opened with openpty,
// which names no terminal through a static buffer, so that threads may start programs at once.
// The terminal's own side stays open here too: its settings and its input queue outlive the
// program. Whatever of the program's process group is left is killed with it.
class terminal_process {
public:
    // Starts `command` (its first word a path); throws std::system_error when it cannot.
    terminal_process(const std::vector<std::string>& command, const terminal_options& how);
    ~terminal_process();
    terminal_process(const terminal_process&) = delete;
    terminal_process& operator=(const terminal_process&) = delete;

    // The program's process id, until it has ended and been reaped (then -1).
    pid_t pid() const { return pid_; }
    // The program's process group: what it started there goes with it.
    pid_t group() const { return group_; }
    // Appends what the program wrote within `limit` to `into`; false if nothing came.
    bool read(std::string& into, duration limit) const;
    // With error_apart: appends what the program has written on standard error so far to
    // `into`, without waiting; false if nothing came.
    bool read_error(std::string& into) const;
    // Types `keys`, all of them.
    void type(std::string_view keys) const;
    // Whether the program has ended (reaped, `state` set); false while it runs.
    bool ended(exit_state& state);
    // Waits up to `limit` for the program (a job) to stop; false if it ends or runs on.
    bool stops_within(duration limit, exit_state& state);
    // Kills the process group and reaps the program, unless it has been reaped already.
    void kill_all();
    // The terminal's settings now, and as they were before the program started.
    struct termios settings() const;
    const struct termios& settings_before() const { return before_; }
    // How many bytes typed are still in the terminal's input queue, read by nobody.
    std::size_t unread_input() const;
    // Closes the terminal's other side, as a terminal window closes: the program's reads fail
    // (or, where it is the controlling terminal, SIGHUP ends it). Nothing is read or typed after.
    void hang_up();

private:
    pid_t pid_ = -1;
    pid_t group_ = -1;
    bool contained_ = false;  // started inside bubblewrap
    int master_ = -1;
    int slave_ = -1;
    int error_ = -1;  // with error_apart, the pipe's end that standard error comes out of
    struct termios before_ {};
};

// Whether two terminal settings agree on everything a program may change.
bool same_settings(const struct termios& a, const struct termios& b);

// A learner's program on a terminal, under the sandbox's limits, for a row of the checker.
class pty_run {
public:
    // Starts `command` (its first word a path) in a pseudo-terminal whose session it leads. The
    // time limit runs out at `deadline`, or `limits.wall` from now when none is given. With
    // `error_apart`, its standard error is kept apart from the screen (error_output()).
    pty_run(const std::vector<std::string>& command, const sandbox::limits& limits,
            std::chrono::steady_clock::time_point deadline = {}, bool error_apart = false);
    ~pty_run();
    pty_run(const pty_run&) = delete;
    pty_run& operator=(const pty_run&) = delete;

    // The screen so far, with the terminal's CR LF as a line break alone.
    std::string screen() const;
    // With error_apart: what the program wrote on standard error so far.
    const std::string& error_output() const { return error_; }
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
    // takes it out for a key wait; and whether it echoes what is typed.
    bool canonical() const;
    bool echoes() const;
    // Whether the time limit has passed.
    bool past_limit() const;
    // Waits for the end until the time limit; a program that waits for input `waiting_limit` long
    // without writing anything is stopped then.
    ending finish(duration waiting_limit);

private:
    void stop();
    long switches() const;  // how often the program has waited for something so far
    pid_t program() const;  // the learner's program itself: pid_, or its descendant when contained
    std::string dir_;
    sandbox::limits limits_;
    terminal_process process_;
    pid_t pid_ = -1;
    mutable pid_t program_ = -1;
    long typed_at_ = -1;
    std::string drawn_;
    std::string error_;
    std::chrono::steady_clock::time_point deadline_;
    ending end_;
};

#endif

}  // namespace console_exercises
