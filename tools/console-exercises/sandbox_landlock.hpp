// What the parts of the limits on a run share: the failure of a child before exec, and Landlock for
// a run that is not contained.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

// In a child after fork(): writes "cannot start the program: `what`" with the reason of errno to
// standard error and ends the child with status 127. Only calls that are safe after fork().
[[noreturn]] void fail(const char* what);

// In the child, right before exec, where the kernel has Landlock: the run may then open only
// `readable` (the system's programs and libraries) and `files` (null-terminated: its program, and a
// launcher's), its own /proc and the devices, and anything in its folder `dir`; where the kernel
// can, it may also not use TCP nor signal a process other than its own. Fails the child (fail())
// where the kernel refuses the restriction. Only calls that are safe after fork().
void restrict_run(const std::string& dir, const char* const* files, const std::vector<std::string>& readable);

}  // namespace sandbox
