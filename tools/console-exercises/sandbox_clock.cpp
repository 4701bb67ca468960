// A run with the program's clock fixed, by libfaketime preloaded into it: see sandbox.hpp.
#include "sandbox.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "sandbox_parts.hpp"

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
    char* no_environment[] = {nullptr};
    std::string output;
    return run_quietly(words, output, false, no_environment) == 0 && output == "978307200\n";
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
