// The limits on every run of a learner's program. The program is code that nobody reviewed: each
// run has a time limit, limits on CPU, memory, processes and file size, its own empty working
// folder, no descriptors of the checker's, and everything it started is ended after it. This keeps
// a mistaken program (a loop without end, a fork without end, a print without end) from harming
// the check or the machine. Where bubblewrap works, each run and each compile is also contained
// (contain()): a program written to read the answers or to harm the teacher sees nothing of theirs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace sandbox {

struct limits {
    // The runner's own limit: it ends the run when the program takes longer.
    std::chrono::milliseconds wall{10000};
    // Processor time (RLIMIT_CPU): SIGXCPU at the limit, SIGKILL a second later.
    long cpu_seconds = 10;
    // Address space (RLIMIT_AS); 0 for none. A program built with AddressSanitizer reserves
    // terabytes of address space, so a checker built that way (with its model programs) sets none.
#if defined(__SANITIZE_ADDRESS__)
    long memory_bytes = 0;
#else
    long memory_bytes = 1L << 30;
#endif
    // Processes and threads of the run's user (RLIMIT_NPROC), the program itself included.
    long processes = 64;
    // What the runner reads before it stops reading and ends the run; also the largest file the
    // program may write (RLIMIT_FSIZE).
    long output_bytes = 1L << 20;
    // The size of the run's own writable folder when contained (a tmpfs, in memory).
    long folder_bytes = 16L << 20;
};

// Whether runs are contained: bubblewrap is found ($CONSOLE_EXERCISES_BWRAP, else on PATH) and starts a
// program in new user, PID and network namespaces here. Found out once, at the first call; `why_not` tells
// what failed.
bool can_contain();
const std::string& why_not();
// Turns containment off for this process (it is on wherever it can be); for a test of the
// uncontained check, and for a command that was asked to go without.
void go_uncontained();

// Hides `folder` from contained runs (an empty one in its place) where it lies in their view: the
// command's own data, when it is installed under /usr, is hidden so from the start.
void hide(const std::string& folder);

// What a contained command sees besides the system's programs and libraries: each `outside` path
// bound read-only (or writable) at `inside`.
struct binding {
    std::string outside;
    std::string inside;
    bool writable = false;
};

// The command that runs `command` (its first word a path as seen inside) contained: bubblewrap
// with new user, PID, network, IPC and UTS namespaces, a read-only view of /usr and the few files
// of /etc that programs and compilers need, `bindings`, an empty tmpfs at /tmp to work in (its
// working folder), a clean environment, ended with its parent, and the process limit counted
// inside the run alone. A terminal on its standard descriptors stays its terminal unless
// `new_session`. Where runs are not contained, `command` as it is.
std::vector<std::string> contain(const std::vector<std::string>& command, const limits& limit,
                                 const std::vector<binding>& bindings, bool new_session = false);

// contain() for a run of a program: the program's file, and any other word of `command` that is
// a file outside /usr (a launcher's), bound read-only under /run/program/ and named so in the
// command. Under root the run's own user binds them, so they must lie where others may pass (a
// folder of make_folder(), see copy_for_run()). Where runs are not contained, `command` as it is.
std::vector<std::string> contain_program(const std::vector<std::string>& command, const limits& limit);

// A program that draws numbers seeded from the clock draws the same ones for the same clock. Where
// libfaketime is installed (Debian's libfaketime, under /usr so that a contained run sees it),
// with_clock() gives the command that runs `command` (its first word a path) with the dates that
// the program reads fixed at `at` ("YYYY-MM-DD hh:mm:ss", UTC), while the clocks that measure a
// wait go on; elsewhere, or with no `at`, `command` as it is. Found out once, at the first call;
// why_clock_not_fixed() tells what is missing. The result goes to contain_program() like any.
bool can_fix_clock();
const std::string& why_clock_not_fixed();
std::vector<std::string> with_clock(const std::vector<std::string>& command, const std::string& at);

// `file` copied into `folder` as `name`, readable (and, with `executable`, runnable) by everyone:
// a run's own user, or bubblewrap as that user, can then open it. Its path.
std::string copy_for_run(const std::string& file, const std::string& folder, const std::string& name,
                         bool executable);

// How a run ended, from the leader's wait status: its exit status (-1 when a signal ended it) and
// the signal (0 when it exited). Contained, the leader is bubblewrap, which exits with 128 plus the
// signal that ended the program: a program that exits with such a status itself is taken as ended
// by that signal.
struct exit_of {
    int status = -1;
    int signal = 0;
};
exit_of how_it_ended(int wait_status, bool contained);

// The learner's own program among the descendants of `leader` (the process that was started with
// contain()'s command): the first that is neither bubblewrap nor the step that sets its process
// limit; `leader` itself when runs are not contained. -1 while there is none (yet, or any more).
pid_t program_of(pid_t leader);

// Makes a new empty folder (under $TMPDIR, else /tmp), which others may pass through but not
// list, and returns its path: a run's working folder, or one to compile a learner's program into
// that a run's own user can then start. Throws std::system_error when it cannot.
std::string make_folder();

// In the child, after fork() (and after setsid() for a terminal), right before exec: puts the child
// in a process group of its own unless it leads one already, sets the limits, makes every
// descriptor above 2 close on exec, and enters `dir`. When the checker runs as root, the child
// also becomes a user of its own (uid and gid: run_user(its pid)), which owns `dir`, so that
// the process limit counts (root is exempt from it) and everything the run started can be found
// and ended by its user. The program's file must then be readable and executable by others.
// `contained`: the command it runs is one of contain(), which sets the process limit itself.
// Otherwise, given `files` (the command's words, null-terminated: its program, and a launcher's),
// the run may open only those, the system's programs and libraries, the devices, its own /proc
// and `dir` (with Landlock, where the kernel has it): the command's data and the teacher's files
// are out of its reach, and so, where the kernel can, are TCP and signals to other processes.
// Uses only calls that are safe after fork() in a threaded process; on failure it writes a line
// to standard error and ends the child with status 127.
void enter(const limits& limit, const std::string& dir, bool contained = false,
           const char* const* files = nullptr);

// The user a run of the child `leader` becomes under root; 0 when the checker is not root.
unsigned run_user(pid_t leader);

// In the parent, after the run (its leader `group` ended or killed, reaped or not): kills the
// process group and, under root, every process of the run's user (a child that left the group
// with setsid included), and removes `dir` with what the program wrote there. A `group` below 2
// (no run) kills nothing; an empty `dir` removes nothing. Returns whether nothing of the run is
// left running.
bool end(pid_t group, const std::string& dir);

// Whether a process of the run led by `group` is still there: one in its process group or, under
// root, one of the run's user (zombies that nobody reaped yet do not count).
bool left_running(pid_t group);

}  // namespace sandbox
