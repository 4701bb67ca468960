#include "sandbox.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sandbox {
namespace {

void set_limit(int resource, long value)
{
    const auto v = static_cast<rlim_t>(value);
    const struct rlimit limit {
        v, v
    };
    ::setrlimit(resource, &limit);
}

// Closes every descriptor above standard error.
void close_inherited()
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) {
        return;
    }
#endif
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (most > 0 ? most : 1024); ++fd) {
        ::close(fd);
    }
}

}  // namespace

void enter(const limits& l, const std::string& dir)
{
    if (::getsid(0) != ::getpid()) {
        ::setpgid(0, 0);
    }
    close_inherited();
    if (::chdir(dir.c_str()) != 0) {
        _exit(126);
    }
    set_limit(RLIMIT_CPU, l.cpu_seconds);
    set_limit(RLIMIT_AS, l.memory_bytes);
    set_limit(RLIMIT_NPROC, l.processes);
    set_limit(RLIMIT_FSIZE, l.output_bytes);
    set_limit(RLIMIT_CORE, 0);
}

void end(pid_t group, const std::string& dir)
{
    if (group > 0) {
        ::kill(-group, SIGKILL);
    }
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

std::string make_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "console-exercises-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a folder for a run");
    }
    return pattern;
}

}  // namespace sandbox
