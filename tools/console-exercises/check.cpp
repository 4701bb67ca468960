#include "check.hpp"

#include "hints.hpp"
#include "pipe_row.hpp"
#include "pipe_run.hpp"
#include "screens.hpp"
#include "verdict.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

namespace console_exercises {
namespace {

// Calls `work(i)` for every i below `count`, `jobs` at a time, on as many threads.
void in_parallel(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::jthread> workers;
    const std::size_t threads = std::min<std::size_t>(std::max(1U, jobs), count);
    workers.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        workers.emplace_back(worker);
    }
}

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

row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits,
                     std::chrono::steady_clock::time_point deadline)
{
    row_result r = result_for(rw);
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
                ready = !run.canonical() && (waits || shows(s, run.screen(), rw.page));
                if (!ready && waits) {
                    run.settle(50ms);
                    if (run.waits_for_input() && run.canonical()) {
                        waited_for_enter = true;
                        ready = true;
                    }
                }
                if (ready && waits && shows_too_little(s, run.screen(), rw.page)) {
                    run.settle(15ms);
                    r.output_after_input = r.output_after_input || shows_too_little(s, run.screen(), rw.page);
                }
            } else {
                ready = shows(s, run.screen(), rw.page);
                if (!ready && waits) {
                    run.settle(15ms);
                    ready = run.waits_for_input();
                    r.output_after_input =
                        r.output_after_input || (ready && shows_too_little(s, run.screen(), rw.page));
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
    judge(rw, r, run.screen(), waited_for_enter);
    return r;
}

// The program's own last byte, which judges every row's final line break: from a run through
// pipes of `rows[probe]`, once that row passed on the terminal (where it did not, the program's
// output through pipes tells nothing).
// The program's own last byte once learned, for each program this process has checked: a class
// check runs a learner's rows one check at a time, and one run through pipes judges them all.
std::mutex learned_lock;
std::map<std::vector<std::string>, std::optional<char>> learned;

struct final_break_judge {
    std::vector<std::string> command;
    std::optional<std::size_t> probe;  // the row run through pipes, if any row is judged
    std::future<std::optional<std::string>> piped;
    bool known = false;        // the judgement is known, or there is none to make
    bool valid = false;        // it can be made
    std::optional<char> last;  // the program's own last byte through pipes; none for no output

    final_break_judge(std::vector<std::string> program, const std::vector<row>& rows,
                      const sandbox::limits& limits)
        : command(std::move(program))
    {
        probe = final_break_probe(rows);
        known = !probe;
        if (probe) {
            const std::scoped_lock hold(learned_lock);
            if (const auto found = learned.find(command); found != learned.end()) {
                known = valid = true;
                last = found->second;
                return;
            }
        }
        if (probe) {
            piped = std::async(std::launch::async, piped_output, command, through_pipes(rows[*probe])->input,
                               limits);
        }
    }

    // Takes the piped run's output once the probe row has passed.
    void learn(const std::optional<std::string>& output)
    {
        known = true;
        valid = output.has_value();
        last = !output || output->empty() ? std::nullopt : std::optional<char>(output->back());
        if (valid) {
            const std::scoped_lock hold(learned_lock);
            learned[command] = last;
        }
    }

    void apply(const row& rw, row_result& r) const
    {
        if (valid && !final_break_kept(rw.final_break, last)) {
            r.passed = false;
            r.hints.push_back(final_break_hint(rw.final_break));
        }
    }
};

}  // namespace

unsigned processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

check_plan plan_for(std::size_t rows, const sandbox::limits& limits)
{
    // The checker mostly waits on the program, which mostly waits on the checker: four rows a
    // processor, as a class check runs them, and at least an exercise's rows all at once on a
    // small machine, so that a program that never ends costs the time limit once, not once for
    // each wave of rows.
    constexpr unsigned rows_per_processor = 4;
    constexpr std::size_t at_least = 16;
    const std::size_t most = std::max<std::size_t>(at_least, std::size_t{processors()} * rows_per_processor);
    check_plan plan;
    plan.at_a_time = static_cast<unsigned>(std::clamp<std::size_t>(rows, 1, most));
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
    final_break_judge judge(command, rows, limits);
    std::size_t reported = 0;
    std::mutex lock;
    std::exception_ptr failure;
    // Rows are reported in their order, each with the final line break judged, so not before
    // that judgement is known.
    const auto report_done = [&] {
        for (; reported < rows.size() && done[reported] && judge.known && !failure; ++reported) {
            judge.apply(rows[reported], results[reported]);
            if (finished) {
                finished(results[reported]);
            }
        }
    };
    in_parallel(rows.size(), plan.at_a_time, [&](std::size_t i) {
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
        if (!judge.known && judge.probe == i && results[i].passed) {
            judge.learn(judge.piped.get());
        }
        report_done();
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!judge.known) {
        // The probe row failed: another row that passed, run through pipes now.
        std::vector<bool> passed(results.size());
        std::transform(results.begin(), results.end(), passed.begin(),
                       [](const row_result& r) { return r.passed; });
        const std::optional<std::size_t> stand_in = final_break_stand_in(rows, passed);
        const std::optional<pipe_row> piped = stand_in ? through_pipes(rows[*stand_in]) : std::nullopt;
        if (judge.piped.valid()) {
            judge.piped.wait();
        }
        if (piped) {
            judge.learn(piped_output(command, piped->input, limits));
        } else {
            judge.known = true;
        }
        report_done();
    }
    return results;
}

}  // namespace console_exercises
