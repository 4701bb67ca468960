// The limits on every run of a learner's program. The program is code that nobody reviewed: each
// run has a time limit, limits on CPU, memory, processes and file size, its own empty working
// folder, no descriptors of the checker's, and everything it started is ended after it. This keeps
// a mistaken program (a loop without end, a fork without end, a print without end) from harming
// the check or the machine; it is no sandbox against a program written to escape it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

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
};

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
// Uses only calls that are safe after fork() in a threaded process; on failure it writes a line
// to standard error and ends the child with status 127.
void enter(const limits& limit, const std::string& dir);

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
