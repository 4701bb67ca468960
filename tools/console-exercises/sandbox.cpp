// The limits on a run of a learner's program, and its end: see sandbox.hpp.
#include "sandbox.hpp"
#include "sandbox_parts.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

namespace sandbox {
namespace {

// A run's own user under root: far above the users and the ranges of containers' users that a
// system hands out, one for each possible process id, so that two runs at the same time never
// share one (and never share its process count).
constexpr uid_t first_run_user = 0x50000000;

bool as_root()
{
    return geteuid() == 0;
}

void set_limit(int resource, rlim_t soft, rlim_t hard, const char* what)
{
    const rlimit value{soft, hard};
    if (setrlimit(resource, &value) != 0)
        fail(what);
}

// The process ids of the system's processes, from /proc, with their state, group and real user.
struct process {
    pid_t pid;
    char state;
    pid_t group;
    uid_t user;
};

bool read_process(pid_t pid, process& into)
{
    const std::string base = "/proc/" + std::to_string(pid);
    FILE* stat = std::fopen((base + "/stat").c_str(), "re");
    if (stat == nullptr)
        return false;
    // pid (comm) state ppid pgrp: comm may hold blanks and parentheses, so read past its last ')'.
    char line[512];
    const bool got = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    if (!got)
        return false;
    const char* close = std::strrchr(line, ')');
    int parent = 0;
    int group = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %d %d", &into.state, &parent, &group) != 3)
        return false;
    into.pid = pid;
    into.group = group;
    struct stat info {};
    if (::stat(base.c_str(), &info) != 0)
        return false;
    into.user = info.st_uid;
    return true;
}

template <typename Visit>
void each_process(Visit visit)
{
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        process found{};
        if (end != entry->d_name && *end == '\0' && read_process(static_cast<pid_t>(pid), found))
            visit(found);
    }
    closedir(proc);
}

// Signals every process of `user` but the caller: kill(-1) from a process of that user reaches
// exactly that user's processes, wherever they are in the tree. Done by a child that becomes the
// user, until none is left to signal (or only zombies remain, which a signal no longer changes).
void kill_user(uid_t user)
{
    const pid_t killer = fork();
    if (killer == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(1);
        for (int round = 0; round < 50 && kill(-1, SIGKILL) == 0; ++round)
            usleep(1000);
        _exit(0);
    }
    if (killer > 0) {
        int status = 0;
        while (waitpid(killer, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

// The parent of `pid` from /proc, or -1.
namespace {

pid_t parent_of(pid_t pid)
{
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
    if (stat == nullptr)
        return -1;
    char line[512];
    const bool got = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* close = got ? std::strrchr(line, ')') : nullptr;
    char state = 0;
    int parent = -1;
    if (close == nullptr || std::sscanf(close + 1, " %c %d", &state, &parent) != 2 || state == 'Z')
        return -1;
    return parent;
}

}  // namespace

std::vector<pid_t> descendants(pid_t leader)
{
    std::vector<std::pair<pid_t, pid_t>> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return {};
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0') {
            const pid_t parent = parent_of(static_cast<pid_t>(pid));
            if (parent > 0)
                parents.emplace_back(static_cast<pid_t>(pid), parent);
        }
    }
    closedir(proc);
    std::vector<pid_t> found{leader};
    for (std::size_t next = 0; next < found.size(); ++next) {
        for (const auto& [pid, parent] : parents) {
            if (parent == found[next])
                found.push_back(pid);
        }
    }
    found.erase(found.begin());
    return found;
}

bool alive(pid_t pid)
{
    return parent_of(pid) > 0;
}

// After fork() in a threaded process only async-signal-safe calls: write() and _exit().
void fail(const char* what)
{
    const int error = errno;
    const std::string_view prefix = "console-exercises: cannot start the program: ";
    (void)!write(STDERR_FILENO, prefix.data(), prefix.size());
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    const char* reason = strerrordesc_np(error);
    if (reason != nullptr) {
        (void)!write(STDERR_FILENO, ": ", 2);
        (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    }
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(127);
}

std::string make_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    path += "/console-exercises-XXXXXX";
    if (mkdtemp(path.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a working folder in " + path);
    // Others may pass through it but not list it: a program compiled into such a folder is then
    // still one that a run's own user can start.
    if (chmod(path.c_str(), 0711) != 0) {
        const int error = errno;
        std::filesystem::remove(path);
        throw std::system_error(error, std::generic_category(), "cannot open up the working folder " + path);
    }
    return path;
}

unsigned run_user(pid_t leader)
{
    return as_root() ? first_run_user + static_cast<uid_t>(leader) : 0;
}

void enter(const limits& limit, const std::string& dir, bool contained, const char* const* files)
{
    if (getpgrp() != getpid() && setpgid(0, 0) != 0)
        fail("a process group of its own");

    const auto cpu = static_cast<rlim_t>(limit.cpu_seconds);
    set_limit(RLIMIT_CPU, cpu, cpu + 1, "the processor time limit");
    if (limit.memory_bytes > 0) {
        const auto memory = static_cast<rlim_t>(limit.memory_bytes);
        set_limit(RLIMIT_AS, memory, memory, "the memory limit");
    }
    // Contained, the limit is set inside the run's own user namespace (see contain()); bubblewrap
    // needs room for it in the count of the user it starts as.
    if (contained) {
        rlimit now{};
        getrlimit(RLIMIT_NPROC, &now);
        set_limit(RLIMIT_NPROC, now.rlim_max, now.rlim_max, "the process limit");
    } else {
        const auto processes = static_cast<rlim_t>(limit.processes);
        set_limit(RLIMIT_NPROC, processes, processes, "the process limit");
    }
    const auto output = static_cast<rlim_t>(limit.output_bytes);
    set_limit(RLIMIT_FSIZE, output, output, "the file size limit");
    set_limit(RLIMIT_CORE, 0, 0, "the core file limit");

    // Closed on exec rather than now, so that a caller's close-on-exec pipe for reporting a
    // failed exec keeps working.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        const rlimit open = [] {
            rlimit value{};
            getrlimit(RLIMIT_NOFILE, &value);
            return value;
        }();
        for (rlim_t fd = 3; fd < open.rlim_cur && fd < 65536; ++fd)
            fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }

    if (as_root()) {
        const uid_t user = run_user(getpid());
        if (chown(dir.c_str(), user, user) != 0)
            fail("the working folder for its user");
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            fail("a user of its own");
    }
    // Bubblewrap starts with no environment: its first process inside the run, which a program can
    // read in /proc, would show the checker's. An uncontained program starts with the clean one of
    // a contained run. (An assignment, no call: safe after fork().)
    static char* no_environment[] = {nullptr};
    environ = contained ? no_environment : clean_environment();
    // Set after the change of user, which clears it: the run ends with the checker.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(dir.c_str()) != 0)
        fail("its working folder");
    if (!contained && files != nullptr)
        restrict_run(dir, files, readable_paths());
}

bool left_running(pid_t group)
{
    if (group <= 1)
        return false;
    const uid_t user = run_user(group);
    bool left = false;
    each_process([&](const process& p) {
        if (p.state != 'Z' && (p.group == group || (user != 0 && p.user == user)))
            left = true;
    });
    return left;
}

bool end(pid_t group, const std::string& dir)
{
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // kill(-1) and kill(-0) would reach far more than the run.
    if (group <= 1)
        return true;
    // What the run started, found before the leader dies: a process that left the group is still
    // a descendant (in a contained run, of the run's own first process).
    const std::vector<pid_t> started = descendants(group);
    const uid_t user = run_user(group);
    const auto kill_all = [&] {
        kill(-group, SIGKILL);
        for (const pid_t pid : started)
            kill(pid, SIGKILL);
        if (user != 0)
            kill_user(user);
    };
    const auto any_left = [&] {
        return left_running(group) || std::any_of(started.begin(), started.end(), alive);
    };
    kill_all();
    // A killed process is gone once the kernel has torn it down: a moment, not a time limit.
    bool left = any_left();
    for (int round = 0; left && round < 200; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill_all();
        left = any_left();
    }
    return !left;
}

}  // namespace sandbox
