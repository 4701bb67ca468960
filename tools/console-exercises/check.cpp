#include "check.hpp"

#include "screens.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace console_exercises {
namespace {

namespace fs = std::filesystem;

// How long a program may wait for input that does not come before it is stopped.
constexpr duration waiting_limit = 1s;

// Whether `text` is valid UTF-8 and holds a letter beyond ASCII.
bool utf8_with_letters(std::string_view text)
{
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
}

bool has_invalid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) {
            return true;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

std::string signal_name(int signal)
{
    const char* abbreviation = ::sigabbrev_np(signal);
    const char* description = ::strsignal(signal);
    std::string name = abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
    return description != nullptr ? name + ", " + description : name;
}

bool is_digit(const std::string& text, std::size_t at)
{
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
}

// The hints that explain the difference between the screens, where a common fault does.
void screen_hints(row_result& r, bool final_break_optional)
{
    const std::string& want = r.expected;
    // Where the last line break is the terminal's, its lack is no fault.
    const std::string got = final_break_optional && !r.actual.ends_with('\n') ? r.actual + "\n" : r.actual;
    const std::size_t i = r.first_difference;
    if (got == want + "\n") {
        r.hints.emplace_back("one line break too many at the end");
        return;
    }
    if (want == got + "\n") {
        r.hints.emplace_back("no line break at the end: end the last line with \\n");
        return;
    }
    if (i < want.size() && want[i] == ' ' && want.compare(i + 1, std::string::npos, got, i) == 0) {
        r.hints.emplace_back("a blank missing where the screens first differ");
    } else if (i < got.size() && got[i] == ' ' && got.compare(i + 1, std::string::npos, want, i) == 0) {
        r.hints.emplace_back("a blank too many where the screens first differ");
    } else if (i < want.size() && i < got.size() && want[i] == '\n' && got[i] != '\n') {
        r.hints.emplace_back("a line break missing where the screens first differ");
    } else if (i < want.size() && i < got.size() && got[i] == '\n' && want[i] != '\n') {
        r.hints.emplace_back("a line break too many where the screens first differ");
    }
    if (utf8_with_letters(want) && has_invalid_utf8(got)) {
        r.hints.emplace_back(
            "Windows-1254 bytes on a UTF-8 terminal: the program writes Turkish letters in a Windows code "
            "page; "
            "this terminal shows UTF-8");
    } else if (utf8_with_letters(want) && is_digit(want, i) && is_digit(got, i)) {
        r.hints.emplace_back(
            "bytes counted where the exercise counts letters: in UTF-8 a Turkish letter such as \"ğ\" is two "
            "bytes, and counts as one letter");
    }
}

void hints_of(row_result& r, bool waited_for_enter, bool final_break_optional)
{
    const ending& e = r.end;
    if (e.signal != 0) {
        r.hints.push_back("ended by the signal " + signal_name(e.signal));
    }
    if (waited_for_enter) {
        r.hints.emplace_back(
            "it waits for Enter where a key is asked: take the terminal out of canonical mode (termios, no "
            "ICANON) "
            "and read one key");
    }
    if (e.still_waiting) {
        r.hints.emplace_back("it was still waiting for input after everything was typed, and was stopped");
    }
    if (e.timed_out) {
        r.hints.emplace_back("it did not end within the time limit, and was stopped");
    }
    if (e.too_much_output) {
        r.hints.emplace_back("it wrote more than the output limit, and was stopped");
    }
    if (e.signal == 0 && !e.timed_out && !e.still_waiting && !e.too_much_output &&
        e.status != r.expected_status) {
        r.hints.push_back("exit status " + std::to_string(e.status) + " where the exercise ends with " +
                          std::to_string(r.expected_status));
    }
    if (r.first_difference != std::string::npos) {
        screen_hints(r, final_break_optional);
    }
}

row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits)
{
    row_result r{rw.program, rw.name, rw.group, rw.tries};
    r.expected = rw.screen;
    r.expected_status = rw.status;
    r.typed = rw.steps;
    bool waited_for_enter = false;
    pty_run run(command, limits);
    for (const step& s : rw.steps) {
        // A line (and the end of input) once the screen shows what comes before it, or once the
        // program waits for input with something else on the screen; a key once the program waits
        // for a key.
        bool ready = false;
        while (!ready && run.running() && !run.past_limit()) {
            run.pump(5ms);
            const bool waits = run.waits_for_input();
            if (s.what == step::kind::key) {
                ready =
                    !run.canonical() && (waits || compare(s.before, run.screen(), rw.page) == match::same);
                if (!ready && waits) {
                    run.settle(50ms);
                    if (run.waits_for_input() && run.canonical()) {
                        waited_for_enter = true;
                        ready = true;
                    }
                }
            } else {
                ready = compare(s.before, run.screen(), rw.page) == match::same;
                if (!ready && waits) {
                    run.settle(15ms);
                    ready = run.waits_for_input();
                }
            }
        }
        if (!ready) {
            break;
        }
        run.type(s.text);
        ++r.typed_count;
        if (s.what == step::kind::line && !s.text.ends_with('\n')) {
            run.expect_no_wake();
        }
    }
    r.end = run.finish(waiting_limit);
    r.actual = run.screen();
    std::size_t difference = std::string::npos;
    const bool same_screen =
        compare(r.expected, r.actual, rw.page, &difference) == match::same ||
        (rw.final_break_optional && compare(r.expected, r.actual + "\n", rw.page) == match::same);
    if (!same_screen) {
        if (rw.page) {
            r.first_difference = difference == std::string::npos ? r.actual.size() : difference;
        } else {
            const auto [at, unused] =
                std::mismatch(r.expected.begin(), r.expected.end(), r.actual.begin(), r.actual.end());
            r.first_difference = static_cast<std::size_t>(at - r.expected.begin());
        }
    }
    r.passed = same_screen && r.end.signal == 0 && !r.end.timed_out && !r.end.still_waiting &&
               !r.end.too_much_output && r.end.status == rw.status && !waited_for_enter;
    if (!r.passed) {
        hints_of(r, waited_for_enter, rw.final_break_optional);
    }
    return r;
}

// Runs a compiler with the standard streams of this command; its exit status.
int run_compiler(const std::vector<std::string>& command)
{
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return 127;
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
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

prepared compile(const fs::path& source, const std::optional<library_place>& library)
{
    const bool cpp = source.extension() == ".cpp";
    const char* chosen = std::getenv(cpp ? "CXX" : "CC");
    std::vector<std::string> command = chosen != nullptr && *chosen != '\0'
                                           ? split_words(chosen)
                                           : std::vector<std::string>{cpp ? "c++" : "cc"};
    prepared out;
    out.build_dir = sandbox::make_folder();
    out.executable = (fs::path(out.build_dir) / source.stem()).string();
    const std::string text = read_file(source);
    static const std::regex includes_console(R"(#\s*include\s*[<"](console-exercises/)?console\.hpp[>"])");
    const bool uses_console = std::regex_search(text, includes_console);
    if (cpp) {
        command.emplace_back("-std=c++20");
    }
    command.emplace_back("-O2");
    command.emplace_back("-o");
    command.push_back(out.executable);
    if (uses_console) {
        if (!library) {
            out.error = "the console library is not installed beside this command, and " + source.string() +
                        " includes console.hpp";
            return out;
        }
        command.push_back("-I" + library->include);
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
    const int status = run_compiler(command);
    if (status == 127) {
        out.error = "cannot run the compiler " + command.front();
    } else if (status != 0) {
        out.error = "could not compile " + source.string() + " (the compiler's messages are above)";
    }
    return out;
}

}  // namespace

std::vector<row_result> check(const std::vector<std::string>& command, const std::vector<row>& rows,
                              const sandbox::limits& limits_given)
{
    // A program built with AddressSanitizer reserves terabytes of address space for its shadow
    // memory and cannot start under a limit on it: it goes without that one limit.
    sandbox::limits limits = limits_given;
    static const std::string asan = "__asan_init";
    const std::string binary = read_file(command.front());
    if (std::search(binary.begin(), binary.end(), asan.begin(), asan.end()) != binary.end()) {
        limits.memory_bytes = 0;
    }
    std::vector<row_result> results;
    results.reserve(rows.size());
    for (const row& rw : rows) {
        results.push_back(check_row(command, rw, limits));
    }
    return results;
}

prepared prepare(const std::string& path, const std::optional<library_place>& library)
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
        if (sources.size() != 1) {
            return {.error = "the folder " + path + " holds " + std::to_string(sources.size()) +
                             " source files (.c or .cpp); it must hold one"};
        }
        return compile(sources.front(), library);
    }
    if (is_source(given)) {
        return compile(given, library);
    }
    if (::access(path.c_str(), X_OK) != 0) {
        return {.error = path + " is neither an executable nor a .c or .cpp file"};
    }
    return {.executable = fs::absolute(given).string()};
}

}  // namespace console_exercises
