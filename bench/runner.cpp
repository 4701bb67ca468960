/*
 * Runs other programs as child processes and reports how each one ended. One path types lines to a
 * child under ptrace and counts its system calls, one spawns a command found on the PATH, and one
 * feeds a child from a memory file and returns what it wrote. The first and last fork and share
 * exec_child. Each path waits for its child and passes the wait status through code_of, while a
 * failed pipe, fork or memory file ends the benchmark itself through die.
 */
#include "runner.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace bench {
namespace {

// The start of the kernel's struct ptrace_syscall_info, which the C library's headers do not
// declare (and the kernel's header clashes with them): what PTRACE_GET_SYSCALL_INFO gives at a
// system call's entry.
struct syscall_entry {
    std::uint8_t op;  // 1 at an entry
    std::uint8_t pad[3];
    std::uint32_t arch;
    std::uint64_t instruction_pointer;
    std::uint64_t stack_pointer;
    // The number of the system call, compared with the SYS_ constants.
    std::uint64_t nr;
    // For a read, args[0] is the descriptor.
    std::uint64_t args[6];
};
constexpr std::uint8_t at_entry = 1;

// An exit with 3 gives 3, and death by SIGKILL (9) gives 137; -1 stands for a status that is
// neither.
exit_code code_of(int wait_status)
{
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : -1;
}

// Writes all of `data`; false if the reader has gone.
bool write_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t done = ::write(fd, data.data(), data.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the data, so the loop goes on with what is left.
        data.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Reports errno, so it must be called before another library call can change it.
[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "bench: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

// The writer's end of a broken pipe must not end the benchmark; a program keeps the default.
const bool sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

// In a child between fork and exec: the standard streams, the default SIGPIPE, and no leak check
// (a sanitized program's leak checker cannot run under ptrace).
[[noreturn]] void exec_child(const std::string& path, int input, int output)
{
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    // An ignored signal stays ignored across exec, so the parent's setting must be undone here.
    std::signal(SIGPIPE, SIG_DFL);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), arguments);
    // Reached only if execv failed. _Exit skips the exit handlers and stdio buffers that fork
    // copied from the parent.
    std::_Exit(127);
}

int open_null()
{
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        die("/dev/null");
    }
    return fd;
}

// The value in kB of `field` in the /proc file `name` of the process.
long kilobytes_of(pid_t pid, const char* name, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + name);
    std::string key;
    // `field` includes its colon, as in "VmHWM:", because the first word of each line is compared
    // whole.
    while (status >> key) {
        if (key == field) {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 12, '\n');
    }
    // Also the result when the file cannot be opened.
    return 0;
}

}  // namespace

bool run_traced(const std::string& path, const std::vector<std::string>& lines, traced_run& result,
                std::string& why)
{
    static_cast<void>(sigpipe_ignored);
    result = {};
    int in[2];
    // Close-on-exec matters for the writing end: if the program inherited a copy, it would never
    // see the end of its input.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        die("pipe");
    }
    const int null = open_null();
    const pid_t pid = ::fork();
    if (pid < 0) {
        die("fork");
    }
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            // 126 tells a refused ptrace apart from the 127 of a failed exec.
            std::_Exit(126);
        }
        exec_child(path, in[0], null);
    }
    ::close(in[0]);
    ::close(null);
    int writer = in[1];
    std::size_t typed = 0;

    // A traced child stops with SIGTRAP once its exec succeeds, so a first status that is not a
    // stop means the program never ran.
    int wait_status = 0;
    ::waitpid(pid, &wait_status, 0);
    if (!WIFSTOPPED(wait_status)) {
        why = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 126 ? "ptrace is not permitted here"
                                                                        : "the program did not start";
        ::close(writer);
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    int deliver = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
        // Cleared after each resume, so that a signal is delivered once.
        deliver = 0;
        if (::waitpid(pid, &wait_status, 0) < 0) {
            if (errno == EINTR) {
                continue;
            }
            die("waitpid");
        }
        if (WIFEXITED(wait_status) || WIFSIGNALED(wait_status)) {
            break;
        }
        const int stop = WSTOPSIG(wait_status);
        // PTRACE_O_TRACESYSGOOD sets bit 7 in the signal of a system call stop, which keeps it
        // apart from a plain SIGTRAP.
        if (stop == (SIGTRAP | 0x80)) {
            syscall_entry info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
            // Each call stops at entry and again at exit; skipping the exit counts it once.
            if (info.op != at_entry) {
                continue;
            }
            if (info.nr == SYS_write) {
                ++result.writes;
            } else if (info.nr == SYS_read && info.args[0] == STDIN_FILENO) {
                if (result.pss_kilobytes == 0) {
                    // Each page shared with other processes counted in part: what this process
                    // adds to the machine's memory as it waits at its first prompt.
                    result.pss_kilobytes = kilobytes_of(pid, "smaps_rollup", "Pss:");
                }
                int pending = 0;
                // FIONREAD gives the bytes still unread in the pipe. If "12" and its line break
                // are read one byte at a time, the first read finds 0 and counts as a wait; the
                // next two find 2 and 1 and do not.
                if (writer >= 0 && ::ioctl(writer, FIONREAD, &pending) == 0 && pending == 0) {
                    ++result.waits;
                    if (typed < lines.size()) {
                        // The child is held at the entry of its read, so the line is there when
                        // the read runs. Nothing drains the pipe meanwhile, so a line has to fit
                        // in it.
                        write_all(writer, lines[typed++] + '\n');
                    } else {
                        ::close(writer);
                        // Later reads at the end of input are no longer counted, but the one that
                        // led to the close was: two lines read to the end give three waits.
                        writer = -1;
                    }
                }
            }
        } else if (wait_status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            // At the exit event the process still has its memory; once it has been waited for, its
            // /proc entry is gone.
            result.peak_kilobytes = kilobytes_of(pid, "status", "VmHWM:");
            if (result.pss_kilobytes == 0) {
                result.pss_kilobytes = kilobytes_of(pid, "smaps_rollup", "Pss:");
            }
        } else if (stop != SIGTRAP) {
            deliver = stop;  // a signal meant for the program
        }
    }
    if (writer >= 0) {
        ::close(writer);
    }
    result.status = code_of(wait_status);
    return true;
}

exit_code run_command(const std::vector<std::string>& arguments, const std::string& error_file)
{
    // These pointers borrow from `arguments`, which must not be empty.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawnp returns its error instead of setting errno, which die reads.
        errno = failed;
        die(argv[0]);
    }
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    return code_of(wait_status);
}

std::string run_captured(const std::string& path, std::string_view input, exit_code& status)
{
    // Memory files let the child write any amount before the parent reads; with two pipes, both
    // sides could block.
    const int in = ::memfd_create("input", MFD_CLOEXEC);
    const int out = ::memfd_create("output", MFD_CLOEXEC);
    // The child shares this file offset, so without the rewind it would start reading at the end
    // of the input.
    if (in < 0 || out < 0 || !write_all(in, input) || ::lseek(in, 0, SEEK_SET) != 0) {
        die("memfd");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        die("fork");
    }
    if (pid == 0) {
        // Standard error goes to the same file, so it is part of the returned text.
        exec_child(path, in, out);
    }
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    status = code_of(wait_status);
    // The end offset is the size of the output; pread then reads from 0.
    std::string output(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
    if (::pread(out, output.data(), output.size(), 0) != static_cast<ssize_t>(output.size())) {
        die("memfd");
    }
    ::close(in);
    ::close(out);
    return output;
}

}  // namespace bench
