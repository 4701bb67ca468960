// Runs the suite's programs for the tests: with standard input fed from bytes and the output
// captured through pipes, or in a pseudo-terminal with keys sent to it. No shell is involved, and
// every wait has a time limit so that a hanging program fails its test instead of stalling it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pty.hpp"

namespace support {

using namespace std::chrono_literals;
using duration = std::chrono::milliseconds;

// The path of a built program (or of a test tool: the library's probe, console-*) by its name.
// The build may have the harness start it through a launcher, such as wine for a Windows program.
std::string program_path(std::string_view name);

// The command line that starts a built program with `arguments`: the launcher's words, if any,
// then the program's path and the arguments.
std::vector<std::string> command_line(std::string_view program, std::vector<std::string> arguments = {});

// Starts `program` with `arguments` and the given descriptors as its standard streams (-1:
// closed), for a test that needs streams of a kind of its own; returns its process id, which the
// caller waits for.
pid_t start_program(std::string_view program, std::vector<std::string> arguments, int in, int out, int err);

// Whether the programs are Windows programs, run under wine: for the few results that come from
// the system's C library, such as the numbers rand() draws.
bool windows_programs();

// How a run ended.
struct outcome {
    std::string out;         // standard output, or what the terminal showed
    std::string err;         // standard error (pipes only; in a terminal it is part of `out`)
    int status = -1;         // exit status, or -1 if the program did not exit by itself
    int signal = 0;          // the signal that ended it, or 0
    bool timed_out = false;  // it was killed for taking too long
    bool exited(int expected) const { return status == expected && signal == 0 && !timed_out; }
};

// Where standard output goes.
enum class output_to { pipe, full_device, closed };

// Where standard input comes from: the input given, or something that cannot be read.
enum class input_from { pipe, directory, closed };

struct options {
    duration timeout = 10s;
    output_to output = output_to::pipe;
    input_from input = input_from::pipe;
    std::vector<std::string> arguments = {};
};

// Runs `program` with `input` on its standard input, which is then closed (or, as `how` says,
// with standard input a directory or closed, `input` unused).
outcome run(std::string_view program, std::string_view input, const options& how = {});

// A program running with pipes on its standard streams, for a dialogue step by step.
class session {
public:
    explicit session(std::string_view program, std::vector<std::string> arguments = {});
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    void send(std::string_view bytes) const;
    void close_input();
    // Waits until standard output holds `text` (from its start); false if it does not in time.
    bool wait_for(std::string_view text, duration limit = 5s);
    // Whether the program is still running after `limit`.
    bool still_running_after(duration limit);
    const std::string& output() const { return out_; }
    // Closes standard input and waits for the end.
    outcome finish(duration limit = 10s);

private:
    bool pump(duration limit);
    pid_t pid_ = -1;
    int in_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    std::string out_;
    std::string err_;
    int status_ = -1;
    int signal_ = 0;
};

// How a program runs in a pseudo-terminal: as the leader of a session of its own, whose controlling
// terminal it is, or as a job of the tests' session, which SIGTSTP can stop (the system ignores a
// stop of a session leader, which has nobody to continue it). The job has no controlling terminal.
enum class runs_as { session_leader, job };

// A program running in a pseudo-terminal, as on a console: keys are typed into it, and what it
// writes appears on the screen with the terminal's echo and line discipline.
//
// A Windows program under wine gets a console that wine's console host draws on the terminal. It
// puts the terminal into raw mode a moment after the start and then reads the keys itself, so
// type() waits for that first; it redraws what changed instead of passing the program's bytes
// through, so screen() holds what the terminal shows (see the .cpp file); and it puts the
// terminal's settings back only once the program has ended, so finish() waits for that too.
class terminal {
public:
    explicit terminal(std::string_view program, std::vector<std::string> arguments = {},
                      runs_as how = runs_as::session_leader);
    ~terminal();
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    void type(std::string_view keys);
    // Waits until the screen holds `text`; false if it does not in time.
    bool wait_for(std::string_view text, duration limit = 5s);
    // Waits until `done` holds, asked again whenever the screen grows and every few milliseconds
    // (it may look at more than the screen, such as the settings); false if it does not in time.
    bool wait_until(const std::function<bool()>& done, duration limit = 5s);
    bool still_running_after(duration limit);
    void send_signal(int signal) const;
    // Whether the program stops within `limit` (a job only).
    bool stops_within(duration limit);
    const std::string& screen() const { return screen_; }
    // The terminal's settings as they are now (after the program has ended: as it left them).
    struct termios settings() const;
    // How many bytes typed the program has not read yet.
    std::size_t unread_input() const { return process_.unread_input(); }
    // Closes the terminal under the program, as a terminal window closes.
    void hang_up() { process_.hang_up(); }
    // The settings the terminal had before the program started.
    const struct termios& settings_before() const { return process_.settings_before(); }
    outcome finish(duration limit = 10s);

private:
    bool pump(duration limit);
    void await_console_host();
    bool host_raw();  // whether wine's console host has put the terminal into raw mode yet
    console_exercises::terminal_process process_;
    pid_t group_ = -1;  // the program's process group: under wine its console host too
    bool host_ready_ = false;
    bool host_was_raw_ = false;
    std::string drawn_;  // the bytes that reached the terminal
    std::string screen_;
    console_exercises::exit_state end_;
};

// Whether two terminal settings agree on everything a program may change.
using console_exercises::same_settings;

// What a terminal test cannot see of a Windows program under wine, as the reason it is skipped
// there: `SKIP_UNDER_WINE(support::wine_cannot::take_ctrl_c);` in the test, before it starts the
// program. The test still runs against the programs of this system.
namespace wine_cannot {
inline constexpr std::string_view take_ctrl_c =
    "Ctrl-C as a key: wine's console host leaves ISIG on, so the kernel turns Ctrl-C into SIGINT "
    "and wine ends the program";
inline constexpr std::string_view take_ctrl_backslash =
    "Ctrl-\\ as a key: wine's console host leaves ISIG on, so the kernel turns it into SIGQUIT and "
    "wine ends the program";
inline constexpr std::string_view end_input_with_ctrl_d =
    "Ctrl-D: a Windows console reads it as a character; its end of input is Ctrl-Z, then Enter, "
    "which the kernel turns into SIGTSTP here (wine's console host leaves ISIG on)";
inline constexpr std::string_view pass_signals =
    "POSIX signals, sent to the program or made by the kernel from Ctrl-C (wine's console host "
    "leaves ISIG on): they reach wine, not the Windows program";
}  // namespace wine_cannot

}  // namespace support

// Skips the test with the reason printed when the programs are Windows programs under wine.
#define SKIP_UNDER_WINE(reason)                                   \
    do {                                                          \
        if (::support::windows_programs()) {                      \
            GTEST_SKIP() << "not shown under wine: " << (reason); \
        }                                                         \
    } while (false)
