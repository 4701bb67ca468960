#include "check.hpp"

#include "class_check.hpp"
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
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// Whether the program waits for input with less on the screen than the row shows before it: what
// it wrote is still in its buffer (a prompt not flushed).
bool shows_too_little(pty_run& run, const step& s, bool page)
{
    return compare(s.before, run.screen(), page) == match::partial;
}

row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits,
                     std::chrono::steady_clock::time_point deadline)
{
    row_result r{rw.program, rw.name, rw.group, rw.tries};
    r.expected = rw.screen;
    r.expected_status = rw.status;
    r.typed = rw.steps;
    bool waited_for_enter = false;
    // A row that starts late, behind rows of a program that hangs or on a busy machine, still
    // gets a part of the limit of its own.
    const auto least = std::chrono::steady_clock::now() + limits.wall / 5;
    pty_run run(command, limits, std::max(deadline, least));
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
                if (ready && waits && shows_too_little(run, s, rw.page)) {
                    run.settle(15ms);
                    r.output_after_input = r.output_after_input || shows_too_little(run, s, rw.page);
                }
            } else {
                ready = compare(s.before, run.screen(), rw.page) == match::same;
                if (!ready && waits) {
                    run.settle(15ms);
                    ready = run.waits_for_input();
                    r.output_after_input =
                        r.output_after_input || (ready && shows_too_little(run, s, rw.page));
                }
            }
        }
        if (!ready) {
            break;
        }
        if (s.what == step::kind::key && !run.canonical() && run.echoes()) {
            r.key_echoed = true;
        }
        run.type(s.text);
        ++r.typed_count;
        if (s.what == step::kind::line && !s.text.ends_with('\n')) {
            run.expect_no_wake();
        }
    }
    r.end = run.finish(waiting_limit);
    r.actual = run.screen();
    // Every line and key of the row is read: one the program never waited for was either never
    // typed, or is still in the terminal's input queue.
    const bool ended_by_itself =
        r.end.signal == 0 && !r.end.timed_out && !r.end.still_waiting && !r.end.too_much_output;
    for (std::size_t i = r.typed_count; i < rw.steps.size() && ended_by_itself && !r.not_read; ++i) {
        if (rw.steps[i].what != step::kind::end_of_input) {
            r.not_read = rw.steps[i].what;
        }
    }
    if (!r.not_read && r.end.unread > 0) {
        for (std::size_t i = r.typed_count; i-- > 0;) {
            if (rw.steps[i].what != step::kind::end_of_input) {
                r.not_read = rw.steps[i].what;
                break;
            }
        }
    }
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
    const bool terminal_kept =
        !r.not_read && !r.output_after_input && !r.key_echoed && !r.end.settings_changed;
    r.passed =
        same_screen && ended_by_itself && r.end.status == rw.status && !waited_for_enter && terminal_kept;
    if (!r.passed) {
        add_hints(r, waited_for_enter, rw.final_break_optional);
        add_terminal_hints(r);
    }
    return r;
}

}  // namespace

check_plan plan_for(std::size_t rows, const sandbox::limits& limits)
{
    // The checker mostly waits on the program, which mostly waits on the checker: a few rows a
    // processor would do, but the time limit is the same for all, and a busy machine should not
    // spend it on rows queued behind others.
    const unsigned processors = class_report::processors();
    check_plan plan;
    plan.at_a_time = static_cast<unsigned>(std::clamp<std::size_t>(rows, 1, processors));
    plan.limit = limits.wall;
    return plan;
}

std::vector<row_result> check(const std::vector<std::string>& command, const std::vector<row>& rows,
                              const sandbox::limits& limits_given,
                              const std::function<void(const row_result&)>& finished)
{
    // A program built with AddressSanitizer reserves terabytes of address space for its shadow
    // memory and cannot start under a limit on it: it goes without that one limit.
    sandbox::limits limits = limits_given;
    static const std::string asan = "__asan_init";
    const std::string binary = read_file(command.front());
    if (std::search(binary.begin(), binary.end(), asan.begin(), asan.end()) != binary.end()) {
        limits.memory_bytes = 0;
    }
    const check_plan plan = plan_for(rows.size(), limits);
    // One time limit for all the rows at once (and a part of it for each row that starts late).
    const auto deadline = std::chrono::steady_clock::now() + plan.limit;
    std::vector<row_result> results(rows.size());
    std::vector<bool> done(rows.size(), false);
    std::size_t reported = 0;
    std::mutex lock;
    std::exception_ptr failure;
    class_report::in_parallel(rows.size(), plan.at_a_time, [&](std::size_t i) {
        row_result r;
        try {
            r = check_row(command, rows[i], limits, deadline);
        } catch (...) {
            // A row that could not be run (no terminal, no folder) ends the check, as one row
            // after the other would, once the rows running have ended.
            const std::scoped_lock hold(lock);
            failure = failure ? failure : std::current_exception();
            return;
        }
        const std::scoped_lock hold(lock);
        results[i] = std::move(r);
        done[i] = true;
        for (; reported < rows.size() && done[reported] && !failure; ++reported) {
            if (finished) {
                finished(results[reported]);
            }
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
    return results;
}

}  // namespace console_exercises
