// A run with the program's clock fixed, by libfaketime preloaded into it: see sandbox.hpp.
#include "sandbox.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace sandbox {
namespace {

struct faketime {
    std::once_flag found;
    std::string library;  // its path; empty where the clock cannot be fixed
    std::string why_not;
};

faketime& state()
{
    static faketime f;
    return f;
}

// The words that set a run's clock, before its command. Only the clocks that tell the date are
// fixed: the ones that measure a wait (CLOCK_MONOTONIC, and sleep and poll with it) go on, so a
// program that waits still waits. The calendar is in UTC, as in a contained run.
std::vector<std::string> clock_words(const std::string& library, const std::string& at)
{
    return {"/usr/bin/env", "LD_PRELOAD=" + library, "FAKETIME=" + at, "FAKETIME_DONT_FAKE_MONOTONIC=1",
            "TZ=UTC",
            // A program built with AddressSanitizer wants its runtime first of all libraries.
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// Where Debian puts it: /usr/lib/<the system's multiarch folder>/faketime/, beside the C library
// this command uses; elsewhere /usr/lib/faketime/.
std::string installed_library()
{
    Dl_info info{};
    std::vector<std::filesystem::path> places;
    if (dladdr(reinterpret_cast<void*>(&std::abort), &info) != 0 && info.dli_fname != nullptr) {
        const std::filesystem::path libc(info.dli_fname);
        places.push_back(std::filesystem::path("/usr/lib") / libc.parent_path().filename() / "faketime");
    }
    places.emplace_back("/usr/lib/faketime");
    for (const auto& place : places) {
        std::error_code error;
        const auto file = place / "libfaketime.so.1";
        if (std::filesystem::is_regular_file(file, error))
            return file.string();
    }
    return "";
}

// Whether `library` fixes the clock: date(1) started with it says the time it was given.
bool fixes_clock(const std::string& library)
{
    std::vector<std::string> words = clock_words(library, "2001-01-01 00:00:00");
    words.insert(words.end(), {"/usr/bin/date", "+%s"});
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* no_environment[] = {nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), no_environment);
    posix_spawn_file_actions_destroy(&files);
    close(ends[1]);
    std::string output;
    char buffer[64];
    for (ssize_t got = 0; spawned == 0 && (got = read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno != EINTR)
            break;
        if (got > 0 && output.size() < 64)
            output.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && output == "978307200\n";
}

void find_faketime()
{
    faketime& f = state();
    // $CONSOLE_EXERCISES_FAKETIME names the library to use (one that is not there: none).
    const char* chosen = std::getenv("CONSOLE_EXERCISES_FAKETIME");
    const std::string library = chosen != nullptr ? chosen : installed_library();
    std::error_code error;
    if (library.empty() || !std::filesystem::is_regular_file(library, error)) {
        f.why_not = chosen != nullptr ? std::string("$CONSOLE_EXERCISES_FAKETIME names no library: ") + chosen
                                      : "libfaketime is not installed";
    } else if (!library.starts_with("/usr/")) {
        // Contained runs see the system's files under /usr alone.
        f.why_not = "libfaketime must lie under /usr, where a contained run sees it: " + library;
    } else if (!fixes_clock(library)) {
        f.why_not = "libfaketime does not fix the clock here: " + library;
    } else {
        f.library = library;
    }
}

const faketime& found()
{
    faketime& f = state();
    std::call_once(f.found, find_faketime);
    return f;
}

}  // namespace

bool can_fix_clock()
{
    return !found().library.empty();
}

const std::string& why_clock_not_fixed()
{
    return found().why_not;
}

std::vector<std::string> with_clock(const std::vector<std::string>& command, const std::string& at)
{
    if (!can_fix_clock() || at.empty())
        return command;
    std::vector<std::string> words = clock_words(found().library, at);
    // A path, so that contain_program() sees the program's file among env's words.
    words.push_back(std::filesystem::absolute(command.front()).string());
    words.insert(words.end(), command.begin() + 1, command.end());
    return words;
}

}  // namespace sandbox
