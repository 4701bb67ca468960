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

// A process from /proc: its state, parent and group, and (where asked) its real user.
struct process {
    pid_t pid;
    char state;
    pid_t parent;
    pid_t group;
    uid_t user;
};

// Read with open() rather than stdio: checks running many rows at once read /proc all the time,
// and stdio's list of open streams is one lock for every thread.
bool read_stat(pid_t pid, process& into)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char line[512];
    const ssize_t got = read(fd, line, sizeof line - 1);
    close(fd);
    if (got <= 0)
        return false;
    line[got] = '\0';
    // pid (comm) state ppid pgrp: comm may hold blanks and parentheses, so read past its last ')'.
    const char* end = std::strrchr(line, ')');
    int parent = 0;
    int group = 0;
    if (end == nullptr || std::sscanf(end + 1, " %c %d %d", &into.state, &parent, &group) != 3)
        return false;
    into.pid = pid;
    into.parent = parent;
    into.group = group;
    return true;
}

// The pids of /proc, each given to `visit` (which returns false to stop).
template <typename Visit>
void each_pid(Visit visit)
{
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && !visit(static_cast<pid_t>(pid)))
            break;
    }
    closedir(proc);
}

// The user of a process, from its folder in /proc; false when it is gone.
bool user_of(pid_t pid, uid_t& user)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d", static_cast<int>(pid));
    struct stat info {};
    if (::stat(path, &info) != 0)
        return false;
    user = info.st_uid;
    return true;
}

// Signals every process of `user` but the caller: kill(-1) from a process of that user reaches
// exactly that user's processes, wherever they are in the tree. Done by a child that becomes the
// user, a few rounds while any is left to signal: a zombie, which a signal no longer changes, is
// one too, and end() calls it again for as long as a living process of the run is left. Whether
// the user had a process, zombies included, when it began: where none, none can start later.
bool kill_user(uid_t user)
{
    const pid_t killer = fork();
    if (killer == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(1);
        if (kill(-1, SIGKILL) != 0)
            _exit(2);
        for (int round = 1; round < 3 && kill(-1, SIGKILL) == 0; ++round)
            usleep(1000);
        _exit(0);
    }
    int status = 0;
    if (killer > 0) {
        while (waitpid(killer, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return killer <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 2;
}

}  // namespace

namespace {

// The parent of `pid` from /proc, or -1 (also for a zombie).
pid_t parent_of(pid_t pid)
{
    process p{};
    return read_stat(pid, p) && p.state != 'Z' ? p.parent : -1;
}

// The children of `pid` as its threads' /proc lists name them; false where the kernel has none.
bool children_of(pid_t pid, std::vector<pid_t>& into)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    DIR* tasks = opendir(path);
    if (tasks == nullptr)
        return true;  // gone: no children
    bool listed = true;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::string list = std::string(path) + "/" + task->d_name + "/children";
        const int fd = open(list.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            listed = listed && errno != ENOENT;
            continue;
        }
        std::string text;
        char chunk[512];
        for (ssize_t got = 0; (got = read(fd, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(got));
        close(fd);
        const char* at = text.c_str();
        for (char* end = nullptr;; at = end) {
            const long child = std::strtol(at, &end, 10);
            if (end == at)
                break;
            into.push_back(static_cast<pid_t>(child));
        }
    }
    closedir(tasks);
    return listed;
}

}  // namespace

std::vector<pid_t> descendants(pid_t leader)
{
    std::vector<pid_t> found{leader};
    bool listed = true;
    for (std::size_t next = 0; next < found.size() && listed; ++next)
        listed = children_of(found[next], found);
    if (!listed) {
        // A kernel without the lists: every process's parent, from the whole of /proc.
        std::vector<std::pair<pid_t, pid_t>> parents;
        each_pid([&](pid_t pid) {
            const pid_t parent = parent_of(pid);
            if (parent > 0)
                parents.emplace_back(pid, parent);
            return true;
        });
        found = {leader};
        for (std::size_t next = 0; next < found.size(); ++next) {
            for (const auto& [pid, parent] : parents) {
                if (parent == found[next])
                    found.push_back(pid);
            }
        }
    }
    found.erase(found.begin());
    // The lists name zombies too, which are no longer there to end.
    std::erase_if(found, [](pid_t pid) { return !alive(pid); });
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

namespace {

// left_running(), where `users` tells whether the run's user may still have a process.
bool left_of(pid_t group, bool users_left)
{
    if (group <= 1)
        return false;
    const uid_t user = users_left ? run_user(group) : 0;
    // Nobody in the group, not even a zombie: only the run's user is left to look for.
    const bool in_group = kill(-group, 0) == 0 || errno == EPERM;
    if (!in_group && user == 0)
        return false;
    bool left = false;
    each_pid([&](pid_t pid) {
        uid_t owner = 0;
        const bool users = user != 0 && user_of(pid, owner) && owner == user;
        if (!in_group && !users)
            return true;
        process p{};
        left = read_stat(pid, p) && p.state != 'Z' && (users || p.group == group);
        return !left;
    });
    return left;
}

}  // namespace

bool left_running(pid_t group)
{
    return left_of(group, true);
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
    // Whether the run's user has a process left (a zombie too): looked for in /proc only then.
    const auto kill_all = [&] {
        kill(-group, SIGKILL);
        for (const pid_t pid : started)
            kill(pid, SIGKILL);
        return user != 0 && kill_user(user);
    };
    const auto any_left = [&](bool users) {
        return left_of(group, users) || std::any_of(started.begin(), started.end(), alive);
    };
    // A killed process is gone once the kernel has torn it down: a moment, not a time limit.
    bool left = any_left(kill_all());
    for (int round = 0; left && round < 200; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = any_left(kill_all());
    }
    return !left;
}

}  // namespace sandbox
