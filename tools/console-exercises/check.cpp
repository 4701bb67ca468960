#include "check.hpp"

#include "screens.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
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

// How many bytes the UTF-8 character that starts with `c` has: 0 for a byte that starts none.
std::size_t utf8_length(unsigned char c)
{
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
}

// What `text` is as UTF-8: whether it is valid, and whether it holds a letter beyond ASCII.
struct utf8_scan {
    bool valid = true;
    bool beyond_ascii = false;
};

utf8_scan scan_utf8(std::string_view text)
{
    utf8_scan found;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_length(c);
        if (length == 0 || i + length > text.size()) {
            found.valid = false;
            return found;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                found.valid = false;
                return found;
            }
        }
        found.beyond_ascii = found.beyond_ascii || length > 1;
        i += length;
    }
    return found;
}

// Whether `text` holds half of a UTF-8 letter: a byte that leads the two-byte forms of the
// Turkish letters (C3 to C5) without its second byte, or such a second byte alone. Windows-1254
// writes none of its letters with these bytes.
bool has_half_letters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_length(c);
        if (length != 0 && i + length <= text.size() && scan_utf8(text.substr(i, length)).valid) {
            i += length;  // a whole character
        } else if ((c >= 0xC3 && c <= 0xC5) || (c & 0xC0) == 0x80) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

// Whether `text` is valid UTF-8 and holds a letter beyond ASCII.
bool utf8_with_letters(std::string_view text)
{
    const utf8_scan found = scan_utf8(text);
    return found.valid && found.beyond_ascii;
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

// Whether the screens agree from `w` in `want` and `g` in `got` on for a few characters (blanks
// aside, which may differ again), or both end there.
bool agrees_on(const std::string& want, std::size_t w, const std::string& got, std::size_t g)
{
    constexpr std::size_t few = 4;
    std::size_t compared = 0;
    while (compared < few) {
        while (w < want.size() && want[w] == ' ') {
            ++w;
        }
        while (g < got.size() && got[g] == ' ') {
            ++g;
        }
        if (w == want.size() || g == got.size()) {
            return compared > 0 || (w == want.size() && g == got.size());
        }
        if (want[w] != got[g]) {
            return false;
        }
        ++w;
        ++g;
        ++compared;
    }
    return true;
}

// The hints that explain the difference between the screens, where a common fault does: a blank
// or a line break inserted or left out where they first differ.
void screen_hints(row_result& r, bool final_break_optional)
{
    const std::string& want = r.expected;
    // Where the last line break is the terminal's, its lack is no fault.
    const std::string got = final_break_optional && !r.actual.ends_with('\n') ? r.actual + "\n" : r.actual;
    const std::size_t i = r.first_difference;
    const auto wants = [&](char c) { return i < want.size() && want[i] == c; };
    const auto gets = [&](char c) { return i < got.size() && got[i] == c; };
    if (wants(' ') && !gets(' ') && agrees_on(want, i + 1, got, i)) {
        r.hints.emplace_back("a blank missing where the screens first differ");
    } else if (gets(' ') && !wants(' ') && agrees_on(want, i, got, i + 1)) {
        r.hints.emplace_back("a blank too many where the screens first differ");
    } else if (wants('\n') && i + 1 == want.size() && i == got.size()) {
        r.hints.emplace_back("no line break at the end: end the last line with \\n");
    } else if (gets('\n') && i + 1 == got.size() && i == want.size()) {
        r.hints.emplace_back("one line break too many at the end");
    } else if (wants('\n') && i < got.size() && !gets('\n') && agrees_on(want, i + 1, got, i)) {
        // Where the program's screen ends here, the line break is no fault of its own: it may
        // begin a message that the program never wrote.
        r.hints.emplace_back("a line break missing where the screens first differ");
    } else if (gets('\n') && i < want.size() && !wants('\n') && agrees_on(want, i, got, i + 1)) {
        r.hints.emplace_back("a line break too many where the screens first differ");
    }
    if (utf8_with_letters(want) && has_half_letters(got)) {
        r.hints.emplace_back(
            "half a letter: in UTF-8 a Turkish letter such as \"ü\" is two bytes, and the program wrote only "
            "one of them (one char holds one byte)");
    } else if (utf8_with_letters(want) && !scan_utf8(got).valid) {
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

// How long a compiler may take over one learner's source before it is stopped.
constexpr auto compile_limit = std::chrono::seconds(60);

struct compiler_run {
    int status = 0;  // 127 when it could not start
    bool timed_out = false;
    std::string output = {};
};

// Runs a compiler in a process group of its own, with its standard output and error into one
// pipe, and keeps what it writes (bounded). Past the time limit the group is killed.
compiler_run run_compiler(const std::vector<std::string>& command)
{
    compiler_run run;
    std::vector<std::string> words = command;
    const std::vector<char*> argv = argv_of(words);
    std::array<int, 2> pipe_ends{-1, -1};
    if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        run.status = 127;
        return run;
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
    ::kill(-pid, SIGKILL);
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

prepared compile(const fs::path& source, const std::string& name, const std::optional<library_place>& library)
{
    const bool cpp = source.extension() == ".cpp";
    const char* chosen = std::getenv(cpp ? "CXX" : "CC");
    std::vector<std::string> command = chosen != nullptr && *chosen != '\0'
                                           ? split_words(chosen)
                                           : std::vector<std::string>{cpp ? "c++" : "cc"};
    prepared out;
    out.build_dir = sandbox::make_folder();
    out.executable = (fs::path(out.build_dir) / name).string();
    const std::string text = read_file(source);
    static const std::regex includes_console(R"(#\s*include\s*[<"](console-exercises/)?console\.hpp[>"])");
    const bool uses_console = std::regex_search(text, includes_console);
    if (cpp) {
        command.emplace_back("-std=c++20");
    }
    command.emplace_back("-O2");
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
    compiler_run run = run_compiler(command);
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
        if (sources.size() != 1) {
            return {.error = "the folder " + path + " holds " + std::to_string(sources.size()) +
                             " source files (.c or .cpp); it must hold one"};
        }
        return compile(sources.front(), name, library);
    }
    if (is_source(given)) {
        return compile(given, name, library);
    }
    if (::access(path.c_str(), X_OK) != 0) {
        return {.error = path + " is neither an executable nor a .c or .cpp file"};
    }
    return {.executable = fs::absolute(given).string()};
}

}  // namespace console_exercises
