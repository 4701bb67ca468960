// What the parts of the limits on a run share: the failure of a child before exec, the processes
// of a run, what an uncontained run may read and its environment, and Landlock.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sandbox {

// In a child after fork(): writes "cannot start the program: `what`" with the reason of errno to
// standard error and ends the child with status 127. Only calls that are safe after fork().
[[noreturn]] void fail(const char* what);

// The living descendants of `leader`, nearest first; whether `pid` is there and no zombie.
std::vector<pid_t> descendants(pid_t leader);
bool alive(pid_t pid);

// For an uncontained run: the system's programs and libraries it may read (found out with
// can_contain(), before any fork()), and its clean environment, as exec takes it.
const std::vector<std::string>& readable_paths();
char** clean_environment();

// In the child, right before exec, where the kernel has Landlock: the run may then open only
// `readable` (the system's programs and libraries) and `files` (null-terminated: its program, and a
// launcher's), its own /proc and the devices, and anything in its folder `dir`; where the kernel
// can, it may also not use TCP nor signal a process other than its own. Fails the child (fail())
// where the kernel refuses the restriction. Only calls that are safe after fork().
void restrict_run(const std::string& dir, const char* const* files, const std::vector<std::string>& readable);

// Runs `command` with no input, in `environment`, and keeps the first 4 KB of its output (with
// `errors_too` its standard error's as well; else that goes nowhere). Its exit status, or -1 when
// it did not start or did not end by itself.
int run_quietly(const std::vector<std::string>& command, std::string& output, bool errors_too,
                char* const* environment);

}  // namespace sandbox
