#include "check.hpp"

#include "hints.hpp"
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

// How long a program may wait for input that does not come before it is stopped.
constexpr duration waiting_limit = 1s;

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
        add_hints(r, waited_for_enter, rw.final_break_optional);
    }
    return r;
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

}  // namespace console_exercises
