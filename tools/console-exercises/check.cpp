#include "check.hpp"

#include "hints.hpp"
#include "pipe_row.hpp"
#include "pipe_run.hpp"
#include "screens.hpp"
#include "translate.hpp"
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
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <regex>
#include <semaphore>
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

// Runs the row on a terminal. With `error_output`, the program's standard error is kept apart from
// the screen and stored there, and the result is only the run's, without hints.
row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits,
                     std::chrono::steady_clock::time_point deadline, std::string* error_output = nullptr)
{
    row_result r = result_for(rw);
    bool waited_for_enter = false;
    // A row that starts late, behind rows of a program that hangs or on a busy machine, still
    // gets a part of the limit of its own.
    const auto least = std::chrono::steady_clock::now() + limits.wall / 5;
    pty_run run(command, limits, std::max(deadline, least), error_output != nullptr);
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
    if (error_output != nullptr) {
        *error_output = run.error_output();
        return r;
    }
    judge(rw, r, run.screen(), waited_for_enter);
    return r;
}

// A failed row once more with standard error apart from the screen, where the program ended by
// itself (else its hint is another, and the run would cost the time limit again): whether it
// wrote there what the row shows. Only for a hint; a run that cannot be made gives none. Whether
// it gave the hint.
bool explain_error_output(const std::vector<std::string>& command, const row& rw,
                          const sandbox::limits& limits, std::chrono::steady_clock::time_point deadline,
                          row_result& r)
{
    const ending& e = r.end;
    if (r.passed || e.signal != 0 || e.timed_out || e.still_waiting || e.too_much_output) {
        return false;
    }
    std::string error;
    try {
        check_row(command, rw, limits, deadline, &error);
    } catch (const std::exception&) {
        return false;  // the row's result stands as it is
    }
    return add_error_output_hint(r, error);
}

// The program's own last byte, which judges every row's final line break: from a run through
// pipes of `rows[probe]`, once that row passed on the terminal (where it did not, the program's
// output through pipes tells nothing).
// The program's own last byte once learned, for each program this process has checked: a class
// check runs a learner's rows one check at a time, and one run through pipes judges them all.
// Its standard error in that run, and the row it was, judge that row too: what the exercise
// writes on standard output must be there through a pipe.
struct learned_run {
    std::optional<char> last;
    std::string error_output;
    std::string row;
};
std::mutex learned_lock;
std::map<std::vector<std::string>, learned_run> learned;

struct final_break_judge {
    std::vector<std::string> command;
    std::optional<std::size_t> probe;  // the row run through pipes, if any row is judged
    std::future<std::optional<std::string>> piped;
    bool known = false;        // the judgement is known, or there is none to make
    bool valid = false;        // it can be made
    std::optional<char> last;  // the program's own last byte through pipes; none for no output
    std::string error_output;  // what it wrote on standard error there
    std::string piped_row;     // the name of the row run through pipes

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
                last = found->second.last;
                error_output = found->second.error_output;
                piped_row = found->second.row;
                return;
            }
        }
        if (probe) {
            piped_row = rows[*probe].name;
            piped = std::async(std::launch::async, piped_output, command, through_pipes(rows[*probe])->input,
                               limits, &error_output);
        }
    }

    // Takes the piped run's output once the probe row (or `stand_in`) has passed.
    void learn(const std::optional<std::string>& output, const std::string& stand_in = "")
    {
        known = true;
        valid = output.has_value();
        last = !output || output->empty() ? std::nullopt : std::optional<char>(output->back());
        if (!stand_in.empty()) {
            piped_row = stand_in;
        }
        if (valid) {
            const std::scoped_lock hold(learned_lock);
            learned[command] = {last, error_output, piped_row};
        }
    }

    // Judges `r`'s final line break, and, for the row run through pipes, its standard error.
    // Whether that row failed for what it wrote there: its final line break was then judged on
    // standard output alone, and is not told.
    bool apply(const row& rw, row_result& r) const
    {
        if (valid && r.passed && rw.name == piped_row && judge_error_output(r, error_output)) {
            return true;
        }
        if (valid && !final_break_kept(rw.final_break, last)) {
            r.passed = false;
            r.hints.emplace_back(translated(final_break_hint(rw.final_break)));
        }
        return false;
    }
};

// The runs of each row, and of a row whose numbers are drawn its runs_of() runs with the clock
// fixed: it passes when all pass, and shows the first that failed. A run after one that failed
// is not needed; one before it still is, so the run shown is the same in every check.
class drawn_rows {
public:
    explicit drawn_rows(const std::vector<row>& rows) : rows_(rows.size())
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows_[i].runs.resize(runs_of(rows[i]));
            rows_[i].left = rows_[i].runs.size();
        }
    }

    // Called with the lock held by no one: a run past one that failed is skipped (a stale look
    // at first_failed only runs a run that is not needed). The others wait for the first run: a
    // program that fails every run, one that hangs above all, then runs once and not once a slot.
    bool needed(std::size_t i, std::size_t k)
    {
        each& e = rows_[i];
        if (k > 0) {
            std::unique_lock hold(first_lock_);
            first_ended_.wait(hold, [&] { return e.first_ended; });
        }
        return k < e.first_failed.load();
    }

    // Run `k` of row `i` did not end in a result (it could not be run): as if it failed.
    void not_run(std::size_t i, std::size_t k)
    {
        if (k == 0) {
            rows_[i].first_failed = 0;
            first_over(i);
        }
    }

    row_result check_run(const std::vector<std::string>& command, const row& rw, std::size_t k,
                         const sandbox::limits& limits, std::chrono::steady_clock::time_point deadline)
    {
        if (runs_of(rw) == 1) {
            return check_row(command, rw, limits, deadline);
        }
        // At most so many runs of drawn rows at once in this process, whatever checks it runs
        // meanwhile (a class check runs many): each is a terminal and a contained program.
        static std::counting_semaphore<1024> slots(
            static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(std::size_t{processors()} * 4, 16, 1024)));
        slots.acquire();
        const struct release {
            ~release() { slots.release(); }
        } give_back;
        // The check's limit, or the whole limit from the run's start where the run waited for
        // its slot behind others (a class's): a program that hangs fails its first runs, and the
        // runs after them are not started.
        const auto own = std::chrono::steady_clock::now() + limits.wall;
        row_result r =
            check_row(sandbox::with_clock(command, clock_of(k)), rw, limits, std::max(deadline, own));
        r.clock = clock_of(k);
        return r;
    }

    // Takes run `k` of row `i` (an empty result where it was not needed); whether the row is done.
    bool ran(std::size_t i, std::size_t k, row_result r)
    {
        each& e = rows_[i];
        if (!r.name.empty()) {
            if (!r.passed && k < e.first_failed) {
                e.first_failed = k;
            }
            e.runs[k] = std::move(r);
        }
        if (k == 0) {
            first_over(i);
        }
        return --e.left == 0;
    }

    // The row's result once all its runs are in.
    row_result result(std::size_t i) const
    {
        const each& e = rows_[i];
        const std::size_t shown = e.first_failed < e.runs.size() ? e.first_failed.load() : 0;
        row_result r = e.runs[shown];
        if (!r.passed && e.runs.size() > 1) {
            add_drawn_hint(r, shown, e.runs.size());
        }
        judge_draws(r, e.runs.size(), std::all_of(e.runs.begin(), e.runs.end(), [&](const row_result& run) {
                        return run.actual == e.runs.front().actual;
                    }));
        return r;
    }

private:
    struct each {
        std::vector<row_result> runs;
        std::size_t left = 0;
        std::atomic<std::size_t> first_failed{std::numeric_limits<std::size_t>::max()};
        bool first_ended = false;  // under first_lock_
    };

    void first_over(std::size_t i)
    {
        {
            const std::scoped_lock hold(first_lock_);
            rows_[i].first_ended = true;
        }
        first_ended_.notify_all();
    }

    std::vector<each> rows_;
    std::mutex first_lock_;
    std::condition_variable first_ended_;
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

std::size_t runs_of(const row& r)
{
    return draws_numbers(r) && sandbox::can_fix_clock() ? drawn_runs : 1;
}

std::size_t runs_of(const std::vector<row>& rows)
{
    std::size_t runs = 0;
    for (const row& r : rows) {
        runs += runs_of(r);
    }
    return runs;
}

std::string drawn_once_note()
{
    return filled(translated("A row whose numbers are drawn ran once, on the real clock ({1}): it is "
                             "checked less surely, on one draw."),
                  {sandbox::why_clock_not_fixed()});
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
    // Each run of a row: one for most, runs_of() for a row whose numbers are drawn.
    struct run {
        std::size_t row;
        std::size_t clock;
    };
    std::vector<run> runs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t k = 0; k < runs_of(rows[i]); ++k) {
            runs.push_back({i, k});
        }
    }
    const check_plan plan = plan_for(runs.size(), limits);
    // One time limit for all the rows at once (and a part of it for each row that starts late).
    const auto deadline = std::chrono::steady_clock::now() + plan.limit;
    std::vector<row_result> results(rows.size());
    std::vector<bool> done(rows.size(), false);
    drawn_rows drawn(rows);
    final_break_judge judge(command, rows, limits);
    std::size_t reported = 0;
    std::mutex lock;
    std::exception_ptr failure;
    // Whether a row that failed on its final line break alone may be explained by standard error:
    // the fault is the program's in every row, so once a run again has found nothing there, the
    // other rows are not run again either.
    bool error_output_may_explain = true;
    // The rows that failed on the terminal and wrote the screen's text on standard error.
    std::vector<bool> on_error_output(rows.size(), false);
    // Rows are reported in their order, each with the final line break judged, so not before
    // that judgement is known.
    const auto report_done = [&] {
        std::size_t ready = reported;
        while (ready < rows.size() && done[ready] && judge.known && !failure) {
            ++ready;
        }
        std::vector<std::size_t> failed_on_break;
        for (std::size_t k = reported; k < ready; ++k) {
            row_result& r = results[k];
            const bool passed = r.passed;
            const std::size_t hints = r.hints.size();
            if (judge.apply(rows[k], r)) {
                on_error_output[k] = true;
            } else if (passed && !r.passed) {
                failed_on_break.push_back(k);
            } else if (on_error_output[k] && r.hints.size() > hints) {
                r.hints.pop_back();  // judged on standard output alone, as below
            }
        }
        if (error_output_may_explain && !failed_on_break.empty()) {
            std::vector<std::future<bool>> runs;
            runs.reserve(failed_on_break.size());
            for (const std::size_t k : failed_on_break) {
                runs.push_back(std::async(std::launch::async, [&, k] {
                    return explain_error_output(command, rows[k], limits, deadline, results[k]);
                }));
            }
            bool explained = false;
            for (std::size_t n = 0; n < runs.size(); ++n) {
                // The final line break was judged on standard output alone: where the screen's
                // text went to standard error, that hint is beside the point.
                if (runs[n].get()) {
                    std::vector<std::string>& hints = results[failed_on_break[n]].hints;
                    hints.erase(hints.end() - 2);
                    explained = true;
                }
            }
            error_output_may_explain = explained;
        }
        for (; reported < ready; ++reported) {
            if (finished) {
                finished(results[reported]);
            }
        }
    };
    in_parallel(runs.size(), plan.at_a_time, [&](std::size_t j) {
        const auto [i, k] = runs[j];
        row_result r;
        if (drawn.needed(i, k)) {
            try {
                r = drawn.check_run(command, rows[i], k, limits, deadline);
            } catch (...) {
                // A row that could not be run (no terminal, no folder) ends the check, as one row
                // after the other would, once the rows running have ended.
                drawn.not_run(i, k);
                const std::scoped_lock hold(lock);
                failure = failure ? failure : std::current_exception();
                return;
            }
        }
        row_result whole;  // the row's result, once its last run has ended
        {
            const std::scoped_lock hold(lock);
            if (!drawn.ran(i, k, std::move(r))) {
                return;
            }
            whole = drawn.result(i);
        }
        const bool error_explains = explain_error_output(command, rows[i], limits, deadline, whole);
        const std::scoped_lock hold(lock);
        results[i] = std::move(whole);
        done[i] = true;
        on_error_output[i] = error_explains;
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
            judge.error_output.clear();
            judge.learn(piped_output(command, piped->input, limits, &judge.error_output),
                        rows[*stand_in].name);
        } else {
            judge.known = true;
        }
        report_done();
    }
    return results;
}

}  // namespace console_exercises
