// The limits on one run of a learner's program: code nobody reviewed, run with a time limit, CPU,
// memory, process-count and output limits, in an empty folder of its own, with no descriptors but
// its standard streams, and with its whole process group ended after it. No sandbox against a
// hostile program: it keeps a faulty one from harming the check or the machine by accident.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace sandbox {

struct limits {
    std::chrono::milliseconds wall{10000};  // time from start to end
    long cpu_seconds = 10;
    long memory_bytes = 1L << 30;  // address space
    long processes = 64;
    long output_bytes = 1L << 20;  // what the program may write before it is stopped
};

// In the child after fork, before exec: own process group, no inherited descriptors but 0-2,
// a fresh empty working folder `dir`, the setrlimit limits. A session leader keeps its group.
void enter(const limits& l, const std::string& dir);

// In the parent after the run: ends the whole process group, removes `dir`.
void end(pid_t group, const std::string& dir);

// A new empty folder for one run.
std::string make_folder();

}  // namespace sandbox
