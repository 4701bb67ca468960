// Checking a whole class: see class_check.hpp.
#include "class_check.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "class_copies.hpp"
#include "report.hpp"
#include "sandbox.hpp"

namespace class_report {
namespace {

namespace ce = console_exercises;
namespace fs = std::filesystem;

std::string signal_name(int signal)
{
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation != nullptr ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

// What the table says of a failed row: how the run ended, where that explains it.
std::string reason(const ce::row_result& r, const sandbox::limits& limit)
{
    if (r.end.too_much_output)
        return "printed without end";
    if (r.end.still_waiting)
        return "still waiting for input";
    if (r.end.timed_out)
        return "stopped after " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit.wall).count()) + " s";
    if (r.end.signal != 0)
        return "ended by " + signal_name(r.end.signal);
    if (r.end.status != r.expected_status)
        return "exit status " + std::to_string(r.end.status);
    return "wrong screen";
}

// What the learner would read for rows: the check's own text of them, without colour.
std::string text_of(const std::vector<ce::row_result>& results)
{
    std::ostringstream text;
    ce::write_text(text, results, false);
    return text.str();
}

// Hands out the work of a class check to the threads: a learner's rows as soon as their build is
// done, before any build still waiting, so that rows run while other sources compile. Builds take
// a processor each and run at most as many at a time as there are processors; rows mostly wait for
// the program, and run more at a time. A row of a learner with none running goes first, and a
// learner's other rows wait for their first to end: a program that hangs holds one thread, once.
class work_queue {
public:
    struct job {
        bool compile = false;
        std::size_t submission = 0;
        std::size_t row = 0;
    };

    work_queue(std::size_t submissions, unsigned builds_at_once)
        : running_(submissions), finished_(submissions), compiles_(submissions), slots_(builds_at_once)
    {
    }

    // The next job, or false when there is none left and none can come.
    bool take(job& j)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            auto best = runs_.end();
            for (auto it = runs_.begin(); it != runs_.end(); ++it) {
                const std::size_t s = it->submission;
                if (running_[s] > 0 && finished_[s] == 0)
                    continue;  // its first row still running: whether it hangs is not known yet
                if (best == runs_.end() || running_[s] < running_[best->submission])
                    best = it;
                if (running_[s] == 0)
                    break;
            }
            if (best != runs_.end()) {
                j = *best;
                runs_.erase(best);
                ++running_[j.submission];
                return true;
            }
            if (next_compile_ < compiles_ && compiling_ < slots_) {
                j = {true, next_compile_++, 0};
                ++compiling_;
                return true;
            }
            if (next_compile_ == compiles_ && compiling_ == 0)
                return false;
            ready_.wait(lock);
        }
    }

    // A build is done: its `rows` rows may run (none when it failed).
    void built(std::size_t submission, std::size_t rows)
    {
        {
            const std::lock_guard lock(mutex_);
            for (std::size_t k = 0; k < rows; ++k)
                runs_.push_back({false, submission, k});
            --compiling_;
        }
        ready_.notify_all();
    }

    // A row is done.
    void ran(std::size_t submission)
    {
        {
            const std::lock_guard lock(mutex_);
            --running_[submission];
            ++finished_[submission];
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<job> runs_;
    std::vector<std::size_t> running_;  // rows running, by submission
    std::vector<std::size_t> finished_;
    std::size_t compiles_;
    unsigned slots_;
    std::size_t next_compile_ = 0;
    std::size_t compiling_ = 0;
};

// Threads for rows, for each processor: a row spends most of its time waiting for the program's
// screen to settle, or for input it will not get.
constexpr unsigned rows_per_processor = 4;

// One submission through the check: its build, its rows' results for the report and as the
// learner would read them.
struct checked {
    ce::prepared ready;
    std::vector<const ce::row*> rows;
    std::vector<row_result> results;
    std::vector<ce::row_result> full;
};

// Builds a submission, keeping what went wrong for the report; the compiler's messages go to
// standard error whole, one compiler's at a time, their control characters escaped.
void build(const submission& s, const std::string& program, const std::optional<ce::library_place>& library,
           checked& c, learner& l, std::mutex& messages)
{
    try {
        c.ready = ce::prepare(s.path, program, library);
    } catch (const std::exception& e) {
        c.ready.error = e.what();
    }
    const ce::prepared& p = c.ready;
    if (!p.error.empty()) {
        l.compiled = false;
        l.stopped = p.error.find("took longer than") != std::string::npos;
        const bool compiler = p.error.rfind("could not compile", 0) == 0;
        l.problem = compiler ? "does not compile" : p.error;
        l.problem_detail = compiler && !p.compiler_output.empty() ? p.compiler_output : p.error;
    }
    if (!p.compiler_output.empty()) {
        const std::lock_guard lock(messages);
        std::cerr << ce::shown(p.compiler_output) << std::flush;
    }
}

// Runs row `k` of a built submission, unless one of its rows was stopped at the time limit
// already: that one run is enough to know, the others would most likely each cost the whole
// limit too.
void run_row(checked& c, std::size_t k, const sandbox::limits& limit, std::atomic<bool>& stopped)
{
    row_result& into = c.results[k];
    if (stopped) {
        into.reason = "not run after a row was stopped";
        return;
    }
    try {
        ce::row_result got = ce::check({c.ready.executable}, {*c.rows[k]}, limit).at(0);
        into.result = got.passed ? verdict::passed : verdict::failed;
        if (!got.passed) {
            into.reason = reason(got, limit);
            into.detail = text_of({got});
            into.stopped = got.end.timed_out || got.end.too_much_output;
            if (got.end.timed_out)
                stopped = true;
        }
        c.full[k] = std::move(got);
    } catch (const std::exception& e) {
        into.result = verdict::not_run;
        into.reason = e.what();
    }
}

// The learner's own check, as `check` prints it, of the rows that ran; then those that did not.
std::string own_check(const checked& c)
{
    std::vector<ce::row_result> ran;
    std::string skipped;
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        if (c.results[k].result != verdict::not_run)
            ran.push_back(c.full[k]);
        else
            skipped += "not run  " + std::string(ce::group_name(c.rows[k]->group)) + "  " + c.rows[k]->name +
                       ": " + c.results[k].reason + "\n";
    }
    return text_of(ran) + skipped;
}

// `report.html` → `report-ada.txt` beside it.
std::string page_name(const std::string& report_path, const std::string& learner)
{
    return fs::path(report_path).stem().string() + "-" + learner + ".txt";
}

// The file beside which each learner's own page is written: the first of the report's files.
std::string first_file(const class_options& options)
{
    return !options.html.empty() ? options.html : !options.csv.empty() ? options.csv : options.junit;
}

// The reports, one for each exercise, and each learner's own check, by learner.
struct together {
    std::vector<report> reports;
    std::map<std::string, std::string> pages;
};

together put_together(const class_entries& entries, const std::vector<checked>& work,
                      const std::vector<learner>& built, const std::vector<ce::row>& rows,
                      std::vector<std::string> programs, const class_options& options)
{
    const bool homework = options.program.empty();
    const std::string first = first_file(options);
    std::vector<std::string> learners;
    for (const submission& s : entries.found) {
        if (learners.empty() || learners.back() != s.learner)
            learners.push_back(s.learner);
    }
    std::sort(programs.begin(), programs.end());
    together out;
    for (const std::string& program : homework ? programs : std::vector<std::string>{options.program}) {
        report r;
        r.program = program;
        for (const ce::row& x : rows) {
            if (x.program == program)
                r.rows.push_back(
                    {x.name, std::string(ce::group_name(x.group)), ce::decides(x.group, options.strict)});
        }
        std::vector<source_text> sources;
        bool handed_in = false;
        for (const std::string& name : learners) {
            learner l{name};
            const auto at =
                std::find_if(entries.found.begin(), entries.found.end(), [&](const submission& s) {
                    return s.learner == name && (!homework || s.program == program);
                });
            if (at == entries.found.end()) {
                l.problem = "not handed in";
                r.learners.push_back(l);
                continue;
            }
            handed_in = true;
            const auto i = static_cast<std::size_t>(at - entries.found.begin());
            l = built[i];
            l.name = name;
            l.rows = work[i].results;
            if (!first.empty())
                l.page = page_name(first, name);
            r.learners.push_back(l);
            std::string& page = out.pages[name];
            page += "Checking " + ce::shown(at->path, false) + " as " + program + ", " +
                    std::to_string(work[i].rows.size()) + " rows\n";
            if (!work[i].ready.error.empty())
                page += ce::shown(work[i].ready.compiler_output) +
                        "console-exercises: " + ce::shown(work[i].ready.error, false) + "\n";
            else
                page += own_check(work[i]);
            page += "\n";
            if (std::string text = source_of(at->path); !text.empty())
                sources.push_back({name, std::move(text)});
        }
        if (!handed_in)
            continue;
        r.alike = find_copies(sources);
        if (!homework)
            r.not_checked = entries.not_checked;
        out.reports.push_back(std::move(r));
    }

    return out;
}

}  // namespace

int class_command(const std::vector<ce::row>& rows, const class_options& options,
                  const std::optional<ce::library_place>& library, std::ostream& out)
{
    const bool homework = options.program.empty();
    std::vector<std::string> programs;
    for (const ce::row& x : rows) {
        if (std::find(programs.begin(), programs.end(), x.program) == programs.end())
            programs.push_back(x.program);
    }
    class_entries entries;
    try {
        entries = homework ? homework_submissions(options.dir, programs) : submissions(options.dir);
    } catch (const std::runtime_error& e) {
        std::cerr << "console-exercises: " << e.what() << '\n';
        return 2;
    }
    for (const skipped& s : entries.not_checked)
        std::cerr << "console-exercises: " << ce::shown(options.dir + "/" + s.entry, false)
                  << ": not checked: " << s.why << '\n';
    if (entries.found.empty()) {
        std::cerr << "console-exercises: no submissions in " << ce::shown(options.dir, false)
                  << (homework ? " (a folder for each learner, holding PROGRAM.c, PROGRAM.cpp or a folder "
                                 "PROGRAM for each exercise)\n"
                               : " (a folder, a .c or .cpp file or an executable for each learner)\n");
        return 2;
    }

    std::vector<checked> work(entries.found.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        const std::string& program = homework ? entries.found[i].program : options.program;
        for (const ce::row& x : rows) {
            if (x.program == program)
                work[i].rows.push_back(&x);
        }
        work[i].results.resize(work[i].rows.size());
        work[i].full.resize(work[i].rows.size());
    }

    const sandbox::limits limit;
    std::mutex messages;
    work_queue queue(work.size(), ce::processors());
    std::vector<std::atomic<bool>> stopped(work.size());
    std::vector<learner> built(work.size());
    auto worker = [&] {
        work_queue::job j;
        while (queue.take(j)) {
            checked& c = work[j.submission];
            const submission& s = entries.found[j.submission];
            if (j.compile) {
                build(s, homework ? s.program : options.program, library, c, built[j.submission], messages);
                queue.built(j.submission, c.ready.error.empty() ? c.rows.size() : 0);
            } else {
                run_row(c, j.row, limit, stopped[j.submission]);
                queue.ran(j.submission);
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        const std::size_t rows_at_once = std::size_t{ce::processors()} * rows_per_processor;
        for (std::size_t t = 0; t < rows_at_once; ++t)
            threads.emplace_back(worker);
    }
    for (const checked& c : work)
        sandbox::end(-1, c.ready.build_dir);

    // Every run has ended: the reports are put together and written now.
    const std::string first = first_file(options);
    auto [reports, pages] = put_together(entries, work, built, rows, programs, options);
    // A teacher reads it first where learners' code ran with only the limits around it.
    std::string warning =
        sandbox::can_contain() ? "" : "Learners' code ran uncontained: " + sandbox::why_not() + ".";
    if (!sandbox::can_fix_clock() &&
        std::any_of(rows.begin(), rows.end(), [](const ce::row& r) { return ce::draws_numbers(r); })) {
        warning += (warning.empty() ? "" : " ") + ce::drawn_once_note();
    }
    for (class_report::report& r : reports)
        r.warning = warning;
    std::string text;
    bool passed = true;
    std::string page;
    std::string table;
    std::string tests;
    if (homework) {
        const class_report::homework all{reports, entries.not_checked, warning};
        text = markdown(all);
        page = html(all);
        table = csv(all);
        tests = junit(all);
        passed = all_passed(all);
    } else {
        text = markdown(reports.front());
        page = html(reports.front());
        table = csv(reports.front());
        tests = junit(reports.front());
        passed = all_passed(reports.front());
    }
    out << text << std::flush;
    bool written = true;
    const auto write = [&](const std::string& path, const std::string& content) {
        if (path.empty())
            return;
        if (const std::string error = write_safely(path, content); !error.empty()) {
            std::cerr << "console-exercises: " << error << '\n';
            written = false;
        }
    };
    write(options.html, page);
    write(options.csv, table);
    write(options.junit, tests);
    if (!first.empty()) {
        const fs::path beside = fs::path(first).parent_path();
        for (const auto& [name, own] : pages) {
            if (!own.empty())
                write((beside / page_name(first, name)).string(), own);
        }
    }
    if (!written)
        return 2;
    return passed ? 0 : 1;
}

}  // namespace class_report
