// Making a program of what a learner hands in: see build.hpp.
#include "build.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "command_start.hpp"
#include "pty.hpp"
#include "sandbox.hpp"

namespace console_exercises {
namespace {

namespace fs = std::filesystem;

// How long a compiler may take over one learner's source before it is stopped.
constexpr auto compile_limit = std::chrono::seconds(60);

struct compiler_run {
    int status = 0;  // 127 when it could not start
    bool timed_out = false;
    std::string output = {};
};

compiler_run collect(compiler_run& run, pid_t pid, int from);

// The limits of a contained compile: a compiler needs more room than a learner's program.
sandbox::limits compile_limits()
{
    sandbox::limits limit;
    limit.wall = compile_limit;
    limit.cpu_seconds = compile_limit.count();
#if !defined(__SANITIZE_ADDRESS__)
    limit.memory_bytes = 4L << 30;
#endif
    limit.output_bytes = 256L << 20;
    limit.folder_bytes = 256L << 20;
    return limit;
}

// Starts a contained compile: the command of sandbox::contain(), under the limits, in `dir` (the
// build folder, which under root becomes the compile's own user's).
pid_t spawn_contained(const std::vector<char*>& argv, int output, const std::string& dir)
{
    const sandbox::limits limit = compile_limits();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
            ::dup2(output, STDERR_FILENO) < 0) {
            _exit(127);
        }
        sandbox::enter(limit, dir, true);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Runs a compiler in a process group of its own, with its standard output and error into one
// pipe, and keeps what it writes (bounded). Past the time limit the group is killed. `contained`
// holds the build folder when the command is one of sandbox::contain().
compiler_run run_compiler(const std::vector<std::string>& command, const std::string& contained = "")
{
    compiler_run run;
    std::vector<std::string> words = command;
    const std::vector<char*> argv = argv_of(words);
    std::array<int, 2> pipe_ends{-1, -1};
    if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        run.status = 127;
        return run;
    }
    if (!contained.empty()) {
        const pid_t pid = spawn_contained(argv, pipe_ends[1], contained);
        ::close(pipe_ends[1]);
        if (pid < 0) {
            ::close(pipe_ends[0]);
            run.status = 127;
            return run;
        }
        return collect(run, pid, pipe_ends[0]);
    }
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&files);
    ::posix_spawnattr_destroy(&attributes);
    ::close(pipe_ends[1]);
    if (spawned != 0) {
        ::close(pipe_ends[0]);
        run.status = 127;
        return run;
    }
    return collect(run, pid, pipe_ends[0]);
}

// Keeps what the compiler `pid` writes into `from` until it ends or its time is up, then ends what
// is left of it.
compiler_run collect(compiler_run& run, pid_t pid, int from)
{
    const std::array<int, 2> pipe_ends{from, -1};
    const auto deadline = std::chrono::steady_clock::now() + compile_limit;
    bool cut = false;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timed_out = true;
            break;
        }
        pollfd wanted{pipe_ends[0], POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            run.timed_out = ready == 0;
            break;
        }
        const ssize_t got = ::read(pipe_ends[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        const std::size_t room = compiler_output_limit - run.output.size();
        const auto count = static_cast<std::size_t>(got);
        run.output.append(buffer.data(), std::min(room, count));
        cut = cut || count > room;
    }
    ::close(pipe_ends[0]);
    // The whole group: a compiler's driver runs its passes as children.
    sandbox::end(pid, "");
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    if (cut) {
        // Whole lines only: no message, nor letter, is left half.
        const std::size_t last_line = run.output.rfind('\n');
        if (last_line != std::string::npos) {
            run.output.resize(last_line + 1);
        }
        run.output +=
            "[cut: the compiler wrote more than " + std::to_string(compiler_output_limit / 1024) + " KiB]\n";
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
    return run;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool is_source(const fs::path& path)
{
    return path.extension() == ".c" || path.extension() == ".cpp";
}

std::vector<std::string> split_words(const char* value)
{
    std::vector<std::string> words;
    std::istringstream in(value);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The compile `command` as it runs contained: it sees the source alone, in its working folder
// under its own name, the console library read-only, and the build folder to write the program
// into; messages name the source as the learner named it.
std::vector<std::string> contained(std::vector<std::string> command, const fs::path& source,
                                   const prepared& out, const std::optional<library_place>& library)
{
    const std::string inside_source = source.filename().string();
    const std::string inside_build = "/run/build";
    // What the compile reads is copied into the build folder first, which the run's own user (and
    // bubblewrap as that user) can pass through, where the learner's or the package's folder may
    // not let it.
    const auto copy = [&](const fs::path& file, const std::string& name) {
        return sandbox::copy_for_run(file.string(), out.build_dir, name, false);
    };
    std::vector<sandbox::binding> view{
        {copy(fs::absolute(source), ".source-" + inside_source), "/tmp/" + inside_source},
        {out.build_dir, inside_build, true}};
    for (std::string& word : command) {
        if (word == source.string()) {
            word = inside_source;
        } else if (word == out.executable) {
            word = inside_build + "/" + fs::path(out.executable).filename().string();
        } else if (library && (word == library->include || word == "-I" + library->include)) {
            const fs::path headers = fs::path(out.build_dir) / ".console-include";
            fs::create_directory(headers);
            fs::permissions(headers, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
            for (const auto& entry : fs::directory_iterator(library->include)) {
                if (entry.is_regular_file()) {
                    sandbox::copy_for_run(entry.path().string(), headers.string(),
                                          entry.path().filename().string(), false);
                }
            }
            view.push_back({headers.string(), "/run/console/include"});
            word = word.starts_with("-I") ? "-I/run/console/include" : "/run/console/include";
        } else if (library && word == library->library) {
            const std::string name = fs::path(library->library).filename().string();
            view.push_back({copy(library->library, ".console-" + name), "/run/console/" + name});
            word = "/run/console/" + name;
        }
    }
    return sandbox::contain(command, compile_limits(), view, true);
}

prepared compile(const fs::path& source, const std::string& name, const std::optional<library_place>& library,
                 const std::string& folder, bool sanitized)
{
    const bool cpp = source.extension() == ".cpp";
    const char* chosen = std::getenv(cpp ? "CXX" : "CC");
    std::vector<std::string> command = chosen != nullptr && *chosen != '\0'
                                           ? split_words(chosen)
                                           : std::vector<std::string>{cpp ? "c++" : "cc"};
    prepared out;
    out.source = source.string();
    out.build_dir = folder;
    out.executable = (fs::path(folder) / name).string();
    const std::string text = read_file(source);
    static const std::regex includes_console(R"(#\s*include\s*[<"](console-exercises/)?console\.hpp[>"])");
    const bool uses_console = std::regex_search(text, includes_console);
    if (cpp) {
        command.emplace_back("-std=c++20");
    }
    // The warnings are shown to the learner; they never decide.
    command.emplace_back("-Wall");
    command.emplace_back("-Wextra");
    if (sanitized) {
        // A crash named by its line: the sanitizers stop at the first fault with the source line.
        for (const char* flag : {"-O1", "-g", "-fno-omit-frame-pointer", "-fsanitize=address,undefined",
                                 "-fno-sanitize-recover=all"}) {
            command.emplace_back(flag);
        }
    } else {
        command.emplace_back("-O2");
    }
    // int arithmetic wraps around at the 32-bit limits, as the exercises' rows expect and as the
    // model programs are built.
    command.emplace_back("-fwrapv");
    command.emplace_back("-o");
    command.push_back(out.executable);
    if (uses_console) {
        if (!library) {
            out.error = "the console library is not installed beside this command, and " + source.string() +
                        " includes console.hpp";
            return out;
        }
        // A system header's folder: the library's own code gives the learner no warnings.
        command.emplace_back("-isystem");
        command.push_back(library->include);
        for (const std::string& flag : split_words(library->flags.c_str())) {
            command.push_back(flag);
        }
    }
    command.push_back(source.string());
    if (uses_console) {
        command.push_back(library->library);
    }
    if (!cpp) {
        command.emplace_back("-lm");
    }
    out.compile_command = command;
    compiler_run run = sandbox::can_contain()
                           ? run_compiler(contained(command, source, out, library), out.build_dir)
                           : run_compiler(command);
    out.compiler_output = std::move(run.output);
    if (run.timed_out) {
        out.error = "compiling " + source.string() + " took longer than " +
                    std::to_string(compile_limit.count()) + " s, and was stopped";
    } else if (run.status == 127) {
        out.error = "cannot run the compiler " + command.front();
    } else if (run.status != 0) {
        out.error = "could not compile " + source.string() + " (the compiler's messages are above)";
    }
    return out;
}

}  // namespace

prepared prepare(const std::string& path, const std::string& name,
                 const std::optional<library_place>& library)
{
    std::error_code error;
    const fs::path given(path);
    const fs::file_status st = fs::status(given, error);
    if (!fs::exists(st)) {
        return {.error = "no such file or folder: " + path};
    }
    if (fs::is_directory(st)) {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(given, error)) {
            if (entry.is_regular_file() && is_source(entry.path())) {
                sources.push_back(entry.path());
            }
        }
        // A source that start wrote and nobody touched gives way to the learner's own beside it
        // (a main.c beside the main.cpp start made).
        if (sources.size() > 1) {
            std::erase_if(sources, [](const fs::path& source) { return untouched_start(read_file(source)); });
        }
        if (sources.size() != 1) {
            return {.error = "the folder " + path + " holds " + std::to_string(sources.size()) +
                             " source files (.c or .cpp); it must hold one"};
        }
        return compile(sources.front(), name, library, sandbox::make_folder(), false);
    }
    if (is_source(given)) {
        return compile(given, name, library, sandbox::make_folder(), false);
    }
    if (::access(path.c_str(), X_OK) != 0) {
        return {.error = path + " is neither an executable nor a .c or .cpp file"};
    }
    if (::geteuid() != 0) {
        return {.executable = fs::absolute(given).string()};
    }
    // Under root each run is a user of its own, which may not pass through the folders the
    // program lies in: it runs from a copy in a folder that every run's user can pass.
    prepared out;
    out.build_dir = sandbox::make_folder();
    out.executable =
        sandbox::copy_for_run(fs::absolute(given).string(), out.build_dir, given.filename().string(), true);
    return out;
}

prepared build_sanitized(const prepared& first, const std::string& name,
                         const std::optional<library_place>& library)
{
    const fs::path folder = fs::path(first.build_dir) / "sanitized";
    std::error_code error;
    fs::create_directory(folder, error);
    prepared out = compile(first.source, name, library, folder.string(), true);
    out.build_dir.clear();  // inside the first build's folder, removed with it
    return out;
}

}  // namespace console_exercises
