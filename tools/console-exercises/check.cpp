#include "check.hpp"

#include "hints.hpp"
#include "pipe_row.hpp"
#include "pipe_run.hpp"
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

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A screen as the report shows it: as compared (screens.hpp), with the line break at its very end
// where the terminal showed one, so that a difference found in the compared form stands at the
// same place.
std::string shown_screen(const std::string& screen)
{
    return final_screen(screen) + (screen.ends_with('\n') ? "\n" : "");
}

// How long a program may wait for input that does not come before it is stopped.
constexpr duration waiting_limit = 1s;

row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits)
{
    row_result r{rw.program, rw.name, std::string(group_name(rw.group)), rw.tries};
    r.expected = shown_screen(rw.screen);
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
    r.actual = shown_screen(run.screen());
    std::size_t difference = std::string::npos;
    const bool same_screen = same_final_screen(rw, run.screen(), &difference);
    if (!same_screen) {
        r.first_difference = difference;
    }
    r.passed = same_screen && r.end.signal == 0 && !r.end.timed_out && !r.end.still_waiting &&
               !r.end.too_much_output && r.end.status == rw.status && !waited_for_enter;
    if (!r.passed) {
        add_hints(r, waited_for_enter, false);
    }
    return r;
}

// The final line break, one judgement for every row of the program: its own output's last byte,
// from one row run through pipes (the terminal's screen ends an unended line at exit).
void judge_final_break(const std::vector<std::string>& command, const std::vector<row>& rows,
                       const sandbox::limits& limits, std::vector<row_result>& results)
{
    // A row that judges it and passed on the terminal, run through pipes; where none did, the
    // judgement would change no verdict.
    std::optional<pipe_row> piped;
    for (std::size_t i = 0; i < rows.size() && !piped; ++i) {
        if (results[i].passed && rows[i].final_break != final_break::not_judged) {
            piped = through_pipes(rows[i]);
        }
    }
    const std::optional<std::string> output =
        piped ? piped_output(command, piped->input, limits) : std::nullopt;
    if (!output) {
        return;
    }
    const std::optional<char> last_byte =
        output->empty() ? std::nullopt : std::optional<char>(output->back());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!final_break_kept(rows[i].final_break, last_byte)) {
            results[i].passed = false;
            results[i].hints.push_back(final_break_hint(rows[i].final_break));
        }
    }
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
    judge_final_break(command, rows, limits, results);
    return results;
}

}  // namespace console_exercises
