#include "check.hpp"

#include "hints.hpp"
#include "pipe_row.hpp"
#include "pipe_run.hpp"
#include "screens.hpp"
#include "translate.hpp"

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

// A screen as the report shows it: as compared (screens.hpp), with the line break at its very end
// where the terminal showed one, so that a difference found in the compared form stands at the
// same place.
std::string shown_screen(const std::string& screen)
{
    return final_screen(screen) + (screen.ends_with('\n') ? "\n" : "");
}

// How long a program may wait for input that does not come before it is stopped.
constexpr duration waiting_limit = 1s;

// `text` without the blanks at its very end, or, with `breaks`, the blanks and line breaks there.
std::string_view without_final(std::string_view text, bool breaks)
{
    while (!text.empty() && (text.back() == ' ' || (breaks && text.back() == '\n'))) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether the screen shows what the row shows before a step. Blanks at the cursor's end of the
// screen do not show, as blanks at the end of any line do not.
bool shows(const step& s, const std::string& screen, bool page)
{
    return compare(without_final(s.before, false), without_final(screen, false), page) == match::same;
}

// Whether the program waits for input with less on the screen than the row shows before it: what
// it wrote is still in its buffer (a prompt not flushed). Only a line break or blanks short is a
// difference of the screens, not of the flush: its hint is theirs.
bool shows_too_little(pty_run& run, const step& s, bool page)
{
    const std::string screen = run.screen();
    return compare(s.before, screen, page) == match::partial &&
           compare(without_final(s.before, true), without_final(screen, true), page) != match::same;
}

row_result check_row(const std::vector<std::string>& command, const row& rw, const sandbox::limits& limits,
                     std::chrono::steady_clock::time_point deadline)
{
    row_result r{rw.program, rw.name, std::string(group_name(rw.group)), rw.tries};
    r.expected = shown_screen(rw.screen);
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
                ready = !run.canonical() && (waits || shows(s, run.screen(), rw.page));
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
                ready = shows(s, run.screen(), rw.page);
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
    r.actual = shown_screen(run.screen());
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
    const bool same_screen = same_final_screen(rw, run.screen(), &difference);
    if (!same_screen) {
        // Where the screens are compared as they are shown; a page's marks only by the compare.
        const auto [at, unused] =
            std::mismatch(r.expected.begin(), r.expected.end(), r.actual.begin(), r.actual.end());
        r.first_difference = rw.page ? difference : static_cast<std::size_t>(at - r.expected.begin());
    }
    const bool terminal_kept =
        !r.not_read && !r.output_after_input && !r.key_echoed && !r.end.settings_changed;
    r.passed =
        same_screen && ended_by_itself && r.end.status == rw.status && !waited_for_enter && terminal_kept;
    if (!r.passed) {
        add_hints(r, waited_for_enter, false);
        add_terminal_hints(r);
    }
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
        // A deciding row first: a program that fails it fails anyway.
        for (const bool exercise_only : {true, false}) {
            for (std::size_t i = 0; i < rows.size() && !probe; ++i) {
                if (rows[i].final_break != final_break::not_judged &&
                    (!exercise_only || rows[i].group == group::exercise) && through_pipes(rows[i])) {
                    probe = i;
                }
            }
        }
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
            r.hints.push_back(
                filled(translated("its numbers are drawn: run {1} of {2} failed, with the "
                                  "program's clock fixed at {3} UTC (--row {4} shows how "
                                  "to run it so by hand)"),
                       {std::to_string(shown + 1), std::to_string(e.runs.size()), r.clock, r.name}));
        }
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

std::string clock_of(std::size_t k)
{
    // A day apart from noon on 1 January 2001: every run's clock reads another second.
    constexpr std::time_t first = 978350400;
    const std::time_t at = first + static_cast<std::time_t>(k) * 86400;
    std::tm date{};
    gmtime_r(&at, &date);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &date);
    return text;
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
        const std::scoped_lock hold(lock);
        if (!drawn.ran(i, k, std::move(r))) {
            return;
        }
        results[i] = drawn.result(i);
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
        std::optional<pipe_row> piped;
        for (std::size_t i = 0; i < rows.size() && !piped; ++i) {
            if (results[i].passed && rows[i].final_break != final_break::not_judged) {
                piped = through_pipes(rows[i]);
            }
        }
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
