// Checking a whole class: see class_check.hpp.
#include "class_check.hpp"

#include "report.hpp"
#include "sandbox.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace class_report {

std::vector<submission> submissions(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(dir, error);
    if (error)
        throw std::runtime_error("cannot read the class folder " + dir + ": " + error.message());
    std::vector<submission> found;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        const std::string extension = path.extension().string();
        const bool source = extension == ".c" || extension == ".cpp";
        const bool folder = entry.is_directory(error);
        if (!folder && !source && !(entry.is_regular_file(error) && access(path.c_str(), X_OK) == 0))
            continue;
        const std::string learner = source && !folder ? path.stem().string() : name;
        found.push_back({learner, path.string()});
    }
    std::sort(found.begin(), found.end(),
              [](const submission& a, const submission& b) { return a.learner < b.learner; });
    return found;
}

unsigned processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

void in_parallel(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::jthread> workers;
    const std::size_t threads = std::min<std::size_t>(std::max(1U, jobs), count);
    workers.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        workers.emplace_back(worker);
}

namespace {

namespace ce = console_exercises;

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

// What the learner would read for the row: the check's own text of it, without colour.
std::string detail(const ce::row_result& r)
{
    std::ostringstream text;
    ce::write_text(text, {r}, false);
    return text.str();
}

bool write_file(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary);
    file << content;
    file.close();
    if (!file) {
        std::cerr << "console-exercises: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int class_command(const std::vector<ce::row>& rows, const class_options& options,
                  const std::optional<ce::library_place>& library, std::ostream& out)
{
    std::vector<submission> entries;
    try {
        entries = submissions(options.dir);
    } catch (const std::runtime_error& e) {
        std::cerr << "console-exercises: " << e.what() << '\n';
        return 2;
    }
    if (entries.empty()) {
        std::cerr << "console-exercises: no submissions in " << options.dir
                  << " (a folder, a .c or .cpp file or an executable for each learner)\n";
        return 2;
    }

    report r;
    r.program = options.program;
    if (!sandbox::can_contain())
        r.warning = "Learners' code ran uncontained: " + sandbox::why_not() + ".";
    for (const ce::row& x : rows)
        r.rows.push_back({x.name, x.group, options.strict || x.group == "exercise"});

    std::vector<ce::prepared> ready;
    ready.reserve(entries.size());
    r.learners.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        learner& l = r.learners[i];
        l.name = entries[i].learner;
        ready.push_back(ce::prepare(entries[i].path, options.program, library));
        const ce::prepared& p = ready.back();
        std::cerr << p.compiler_output << std::flush;
        if (!p.error.empty()) {
            const bool compiled = p.error.rfind("could not compile", 0) != 0;
            l.problem = compiled ? p.error : "does not compile";
            l.problem_detail = compiled || p.compiler_output.empty() ? p.error : p.compiler_output;
        } else {
            l.rows.resize(rows.size());
        }
    }

    const sandbox::limits limit;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!ready[i].error.empty())
            continue;
        for (std::size_t k = 0; k < rows.size(); ++k)
            runs.emplace_back(i, k);
    }
    in_parallel(runs.size(), processors(), [&](std::size_t n) {
        const auto [i, k] = runs[n];
        row_result& into = r.learners[i].rows[k];
        try {
            const ce::row_result got = ce::check({ready[i].executable}, {rows[k]}, limit).at(0);
            into.result = got.passed ? verdict::passed : verdict::failed;
            if (!got.passed) {
                into.reason = reason(got, limit);
                into.detail = detail(got);
            }
        } catch (const std::exception& e) {
            into.result = verdict::not_run;
            into.reason = e.what();
        }
    });
    for (const ce::prepared& p : ready)
        sandbox::end(-1, p.build_dir);

    out << markdown(r) << std::flush;
    bool written = options.html.empty() || write_file(options.html, html(r));
    written = (options.csv.empty() || write_file(options.csv, csv(r))) && written;
    if (!written)
        return 2;
    return all_passed(r) ? 0 : 1;
}

}  // namespace class_report
