// Runs contained with bubblewrap: finding out whether it works here, the contained command, and
// the learner's program among its processes. See sandbox.hpp.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "pty.hpp"
#include "sandbox.hpp"
#include "sandbox_parts.hpp"

namespace sandbox {
namespace {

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
    if (run_quietly(bwrap_command(bwrap, {"/bin/true"}, {}, {}, true), output, true, environ) != 0) {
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

}  // namespace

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

std::string copy_for_run(const std::string& file, const std::string& folder, const std::string& name,
                         bool executable)
{
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(folder) / name;
    using fs::perms;
    const perms readable = perms::owner_read | perms::group_read | perms::others_read;
    const perms runnable = perms::owner_exec | perms::group_exec | perms::others_exec;
    // A link where the file is readable (and runnable) by everyone already: no descriptor is open
    // for writing it, which a run started meanwhile by another thread would keep until its exec,
    // and a program that some process holds open for writing cannot be started (ETXTBSY).
    const perms wanted = executable ? readable | runnable : readable;
    std::error_code error;
    if ((fs::status(file, error).permissions() & wanted) == wanted &&
        ::link(file.c_str(), copy.c_str()) == 0) {
        return copy.string();
    }
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, perms::owner_write | wanted);
    return copy.string();
}

std::vector<std::string> contain_program(const std::vector<std::string>& command, const limits& limit)
{
    if (!can_contain()) {
        return command;
    }
    std::vector<std::string> inside = command;
    std::vector<binding> files;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const std::string word = std::filesystem::absolute(inside[i]).string();
        if ((i == 0 || inside[i].starts_with('/')) && !word.starts_with("/usr/") &&
            std::filesystem::is_regular_file(word)) {
            const std::string name = inside[i].substr(inside[i].find_last_of('/') + 1);
            const std::string at = "/run/program/" + std::to_string(i) + "/" + name;
            files.push_back({word, at});
            inside[i] = at;
        }
    }
    return contain(inside, limit, files);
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

const std::vector<std::string>& readable_paths()
{
    return state().readable;
}

char** clean_environment()
{
    static char* none[] = {nullptr};
    std::vector<char*>& environment = state().environment;
    return environment.empty() ? none : environment.data();
}

// See sandbox_parts.hpp.
int run_quietly(const std::vector<std::string>& command, std::string& output, bool errors_too,
                char* const* environment)
{
    std::vector<std::string> words = command;
    const std::vector<char*> argv = console_exercises::argv_of(words);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    if (errors_too)
        posix_spawn_file_actions_adddup2(&files, ends[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environment);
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

}  // namespace sandbox
