// The limits on a run of a learner's program: see sandbox.hpp.
#include "sandbox.hpp"
#include "sandbox_landlock.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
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

// Where the contained command sets the process limit of the run: inside its own user namespace, so
// that the limit counts the run's processes alone, not every process of the teacher's user (a fork
// bomb in one run would make a classmate's fork() fail).
constexpr const char* prlimit_path = "/usr/bin/prlimit";

struct containment {
    std::once_flag found;
    std::string bwrap;  // its path; empty when runs are not contained
    std::string why_not;
    bool off = false;
    std::vector<std::string> hidden;  // folders of the view that runs see empty
    // Uncontained: what a run may read under Landlock, the system's programs and libraries
    // (/usr without the hidden folders), found before any fork().
    std::vector<std::string> readable;
    // The environment of an uncontained run, as exec takes it.
    std::vector<std::string> words;
    std::vector<char*> environment;
};

containment& state()
{
    static containment c;
    return c;
}

std::string on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view left = path != nullptr ? path : "/usr/bin:/bin";
    while (!left.empty()) {
        const std::size_t colon = left.find(':');
        const std::string dir(left.substr(0, colon));
        left = colon == std::string_view::npos ? std::string_view() : left.substr(colon + 1);
        if (dir.empty())
            continue;
        std::string candidate = dir;
        candidate.append("/").append(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// Runs `command` with no input and its output kept; its exit status, or -1 when it did not start.
int run_quietly(const std::vector<std::string>& command, std::string& output)
{
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(ends[1]);
    if (spawned == 0) {
        char buffer[512];
        for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            if (output.size() < 4096)
                output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(ends[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bubblewrap command of contain(), with bubblewrap at `bwrap`.
std::vector<std::string> bwrap_command(const std::string& bwrap, const std::vector<std::string>& command,
                                       const limits& limit, const std::vector<binding>& bindings,
                                       bool new_session)
{
    std::vector<std::string> out{bwrap,
                                 "--unshare-user",
                                 "--unshare-pid",
                                 "--unshare-net",
                                 "--unshare-ipc",
                                 "--unshare-uts",
                                 "--unshare-cgroup-try",
                                 "--die-with-parent",
                                 "--hostname",
                                 "run",
                                 "--ro-bind",
                                 "/usr",
                                 "/usr"};
    if (new_session)
        out.emplace_back("--new-session");
    // On a system whose /bin and /lib are links into /usr, the same links; elsewhere the folders.
    for (const char* dir : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(dir, error);
        if (std::filesystem::is_symlink(status)) {
            out.insert(out.end(), {"--symlink", std::filesystem::read_symlink(dir, error).string(), dir});
        } else if (std::filesystem::is_directory(status)) {
            out.insert(out.end(), {"--ro-bind", dir, dir});
        }
    }
    for (const std::string& folder : state().hidden)
        out.insert(out.end(), {"--tmpfs", folder});
    // The dynamic linker's cache and the links that name a system's chosen compiler and tools.
    for (const char* file : {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/alternatives"})
        out.insert(out.end(), {"--ro-bind-try", file, file});
    out.insert(out.end(), {"--proc", "/proc", "--dev", "/dev", "--size", std::to_string(limit.folder_bytes),
                           "--tmpfs", "/tmp"});
    for (const binding& b : bindings)
        out.insert(out.end(), {b.writable ? "--bind" : "--ro-bind", b.outside, b.inside});
    out.insert(out.end(), {"--chdir", "/tmp", "--clearenv", "--setenv", "PATH", "/usr/bin:/bin", "--setenv",
                           "HOME", "/tmp"});
    // The language of the compiler's messages, and of nothing else.
    for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"}) {
        const char* value = std::getenv(name);
        if (value != nullptr)
            out.insert(out.end(), {"--setenv", name, value});
    }
    const std::string processes = std::to_string(limit.processes);
    out.insert(out.end(), {"--", prlimit_path, "--nproc=" + processes + ":" + processes});
    out.insert(out.end(), command.begin(), command.end());
    return out;
}

// Every entry of `folder`, or of its subfolders that lead to a hidden one, but the hidden ones.
void readable_beneath(const std::filesystem::path& folder, containment& c)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        bool leads_to_hidden = false;
        bool hidden = false;
        for (const std::string& h : c.hidden) {
            hidden = hidden || h == path;
            leads_to_hidden = leads_to_hidden || h.starts_with(path + "/");
        }
        if (hidden)
            continue;
        if (leads_to_hidden)
            readable_beneath(entry.path(), c);
        else
            c.readable.push_back(path);
    }
}

void find_readable(containment& c)
{
    c.readable.clear();
    if (c.hidden.empty())
        c.readable.emplace_back("/usr");
    else
        readable_beneath("/usr", c);
    for (const char* path : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc/ld.so.cache",
                             "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/alternatives"})
        c.readable.emplace_back(path);
}

void find_containment()
{
    containment& c = state();
    // The command's own data: <prefix>/share/console-exercises beside <prefix>/bin.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path data = self.parent_path().parent_path() / "share" / "console-exercises";
    if (!error && data.string().starts_with("/usr/") && std::filesystem::is_directory(data, error))
        c.hidden.push_back(data.string());
    find_readable(c);
    c.words = {"PATH=/usr/bin:/bin"};
    for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"}) {
        const char* value = std::getenv(name);
        if (value != nullptr)
            c.words.push_back(std::string(name) + "=" + value);
    }
    for (std::string& word : c.words)
        c.environment.push_back(word.data());
    c.environment.push_back(nullptr);
    // $CONSOLE_EXERCISES_BWRAP names the bubblewrap to use (one that is not there: none).
    const char* chosen = std::getenv("CONSOLE_EXERCISES_BWRAP");
    const std::string bwrap =
        chosen != nullptr ? (access(chosen, X_OK) == 0 ? chosen : "") : on_path("bwrap");
    if (bwrap.empty()) {
        c.why_not = chosen != nullptr ? std::string("$CONSOLE_EXERCISES_BWRAP names no program: ") + chosen
                                      : "bubblewrap (bwrap) is not installed, or not on PATH";
        return;
    }
    if (access(prlimit_path, X_OK) != 0) {
        c.why_not = std::string(prlimit_path) + " is missing";
        return;
    }
    // The same form as a run, on a program that does nothing: it fails where the system refuses
    // unprivileged user namespaces.
    c.bwrap = bwrap;
    std::string output;
    if (run_quietly(bwrap_command(bwrap, {"/bin/true"}, {}, {}, true), output) != 0) {
        c.bwrap.clear();
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        c.why_not = "bubblewrap cannot start a program here" + (output.empty() ? "" : " (" + output + ")");
    }
}

// The state of containment, found out at the first call.
const containment& found()
{
    containment& c = state();
    std::call_once(c.found, find_containment);
    return c;
}

bool contained_now()
{
    const containment& c = found();
    return !c.off && !c.bwrap.empty();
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

// The parent of `pid` from /proc, or -1.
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

// The living descendants of `leader`, nearest first.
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

bool can_contain()
{
    return contained_now();
}

const std::string& why_not()
{
    static const std::string off = "containment was turned off";
    const containment& c = found();
    return c.bwrap.empty() ? c.why_not : off;
}

void hide(const std::string& folder)
{
    found();
    std::error_code error;
    if (folder.starts_with("/usr/") && std::filesystem::is_directory(folder, error)) {
        state().hidden.push_back(folder);
        find_readable(state());
    }
}

void go_uncontained()
{
    found();
    state().off = true;
}

std::vector<std::string> contain(const std::vector<std::string>& command, const limits& limit,
                                 const std::vector<binding>& bindings, bool new_session)
{
    if (!contained_now())
        return command;
    return bwrap_command(state().bwrap, command, limit, bindings, new_session);
}

exit_of how_it_ended(int wait_status, bool contained)
{
    if (WIFSIGNALED(wait_status))
        return {-1, WTERMSIG(wait_status)};
    const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    if (contained && status > 128 && status < 128 + NSIG)
        return {-1, status - 128};
    return {status, 0};
}

pid_t program_of(pid_t leader)
{
    if (leader <= 1)
        return -1;
    if (!contained_now())
        return alive(leader) ? leader : -1;
    for (const pid_t pid : descendants(leader)) {
        std::error_code error;
        const std::string exe =
            std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename().string();
        if (!error && exe != "bwrap" && exe != "prlimit")
            return pid;
    }
    return -1;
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
    environ = contained ? no_environment : state().environment.data();
    // Set after the change of user, which clears it: the run ends with the checker.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(dir.c_str()) != 0)
        fail("its working folder");
    if (!contained && files != nullptr)
        restrict_run(dir, files, state().readable);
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
