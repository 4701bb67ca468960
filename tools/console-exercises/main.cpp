// console-exercises: the thirty exercises for a learner to do. Lists them, shows an exercise's
// page, starts a folder for one's own solution, and checks a program against the exercise's rows
// on a pseudo-terminal, the way a person would type into it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "class_check.hpp"
#include "command_line.hpp"
#include "command_pages.hpp"
#include "command_platform.hpp"
#include "command_row.hpp"
#include "command_start.hpp"
#include "report.hpp"
#include "rows.hpp"
#include "sandbox.hpp"
#include "translate.hpp"

namespace {

namespace fs = std::filesystem;
using namespace console_exercises;

// An error in the command line or the check's setup: the message, exit status 2.
struct refusal {
    std::string message;
};

// Works from the command's own path, not the working directory, so the data is found wherever the
// command is started from. An empty path becomes a refusal here, so callers need no test of their
// own.
fs::path own_folder()
{
    const fs::path self = platform::own_path();
    if (self.empty()) {
        throw refusal{translated("cannot find where this command is installed")};
    }
    return self.parent_path();
}

// One level above the command's folder: for /opt/ce/bin/console-exercises that folder is
// /opt/ce/bin and the prefix is /opt/ce. Data, headers and library are looked up from here, so
// they must keep their places relative to the command.
fs::path prefix()
{
    return own_folder().parent_path();
}

// Turns what load throws into a refusal, so a data file that cannot be loaded ends the command
// with its message and status 2.
exercises load_data()
{
    const fs::path folder = prefix() / "share" / "console-exercises";
    exercises data;
    try {
        data = load((folder / "console-exercises.json").string());
    } catch (const std::exception& e) {
        throw refusal{e.what()};
    }
    // In the build tree only: where the build's console library is.
    std::ifstream build_tree(folder / "build-tree");
    // The order of the lines matters: include folder, library, then flags, which may be lacking.
    // build_root is filled in only after the first two were read, and find_library ignores the
    // build's paths while it is empty.
    if (std::getline(build_tree, data.build_include) && std::getline(build_tree, data.build_library)) {
        std::getline(build_tree, data.build_flags);
        data.build_root = prefix().string();
    }
    return data;
}

// The result refers into data.programs, so data must outlive it. An unknown name never returns: it
// throws a refusal that lists the known names, which check_command uses as a test of the name
// alone.
const program_info& find_program(const exercises& data, const std::string& name)
{
    for (const program_info& p : data.programs) {
        if (p.name == name) {
            return p;
        }
    }
    std::string names;
    for (const program_info& p : data.programs) {
        names += (names.empty() ? "" : ", ") + p.name;
    }
    throw refusal{filled(translated("no such exercise: {1} (one of: {2})"), {name, names})};
}

// The console library for a learner's source: installed under the command's prefix, or for a
// command in the build tree, the build's.
std::optional<library_place> find_library(const exercises& data)
{
    const fs::path root = prefix();
    const fs::path include = root / "include" / "console-exercises";
    // An installed library comes before the build's. Without the header the search for the archive
    // is skipped, since one is no use without the other.
    if (fs::exists(include / "console.hpp")) {
        for (const char* lib : {"lib", "lib64"}) {
            // With an error code, opening a folder that does not exist gives an empty range
            // instead of an exception, so a missing lib simply leads on to lib64.
            std::error_code error;
            for (const auto& entry : fs::recursive_directory_iterator(root / lib, error)) {
                if (entry.path().filename() == "libconsole-exercises.a") {
                    return library_place{include.string(), entry.path().string(), ""};
                }
            }
        }
    }
    std::error_code error;
    if (!data.build_root.empty() && fs::equivalent(root, data.build_root, error) &&
        fs::exists(fs::path(data.build_include) / "console.hpp") && fs::exists(data.build_library)) {
        return library_place{data.build_include, data.build_library, data.build_flags};
    }
    return std::nullopt;
}

// The groups come in this fixed order, and the exercises within one in the order of the data. An
// exercise of a group not named here would not be listed.
int list(const exercises& data)
{
    for (const std::string group : {"records", "arrays", "text", "arithmetic"}) {
        std::cout << group << ":\n";
        for (const program_info& p : data.programs) {
            if (p.group == group) {
                std::printf("  %-24s %s\n", p.name.c_str(), p.description.c_str());
            }
        }
    }
    std::cout << std::flush;
    return 0;
}

int show(const exercises& data, const invocation& a)
{
    const std::string page = page_in(find_program(data, a.program), page_language(a.lang));
    // The pager is tried only when a person is at the terminal. If it reports failure, or the
    // output goes to a file or pipe, the page is written plainly below.
    if (platform::output_is_terminal() && platform::page(page)) {
        return 0;
    }
    std::cout << page << std::flush;
    return 0;
}

void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw refusal{filled(translated("cannot write {1}"), {path.string()})};
    }
}

int start(const exercises& data, const invocation& a)
{
    const std::string& name = a.program;
    const program_info& p = find_program(data, name);
    const fs::path dir = a.path.empty() ? fs::path(name) : fs::path(a.path);
    std::error_code error;
    // An empty folder is accepted, so one made beforehand can be used. When is_empty fails it
    // answers false, so a folder that cannot be looked into is refused too, before anything is
    // written.
    if (fs::exists(dir) && !fs::is_empty(dir, error)) {
        throw refusal{filled(translated("{1} already exists and is not empty"), {dir.string()})};
    }
    fs::create_directories(dir, error);
    if (error) {
        throw refusal{filled(translated("cannot make {1}: {2}"), {dir.string(), error.message()})};
    }
    const std::string check_line = "console-exercises check " + name + " " + dir.string();
    const starter files = starter_files(name, p.description, check_line, a.c);
    write_file(dir / (name + ".md"), without_outside_links(page_in(p, page_language(a.lang))));
    write_file(dir / files.source_name, files.source);
    write_file(dir / "CMakeLists.txt", files.build_file);
    std::cout << filled(translated("Made {1}: the exercise is {2}, your solution goes into {3}."),
                        {dir.string(), (dir / (name + ".md")).string(), (dir / files.source_name).string()})
              << '\n'
              << (a.c ? ""
                      : translated(
                            "To write it in plain C, put a main.c beside main.cpp: the check takes it.\n"))
              << filled(translated("Check it with: {1}"), {check_line}) << '\n';
    return 0;
}

// Returns 0 when no failed row decides the result and 1 when one does; refusals thrown on the way
// become status 2 in main.
int check_command(const exercises& data, const invocation& o)
{
    // Called only for its refusal of an unknown name; the result is not needed.
    if (!o.program.empty()) {
        find_program(data, o.program);
    }
    // Where containment is lacking, a run that demands it stops here, before any learner's code is
    // built or run. Otherwise a warning goes to standard error, which keeps the JSON on standard
    // output intact.
    if (!sandbox::can_contain()) {
        if (o.contained) {
            throw refusal{
                filled(translated("learners' code cannot be contained here: {1}"), {sandbox::why_not()})};
        }
        std::cerr << "console-exercises: "
                  << filled(translated("learners' code runs uncontained: {1}"), {sandbox::why_not()}) << '\n'
                  << std::flush;
    }
    std::vector<row> rows;
    // An empty program, group or row in the request matches everything, so the three tests narrow
    // the choice independently.
    for (const row& r : data.rows) {
        if ((r.program == o.program || o.program.empty()) &&
            (o.group.empty() || group_name(r.group) == o.group) && (o.row.empty() || r.name == o.row)) {
            rows.push_back(r);
        }
    }
    // A row name that matched nothing gets the names that would have matched, limited to the same
    // group if one was asked for.
    if (rows.empty() && !o.row.empty()) {
        std::string names;
        for (const row& r : data.rows) {
            if (r.program == o.program && (o.group.empty() || group_name(r.group) == o.group)) {
                names += (names.empty() ? "" : ", ") + r.name;
            }
        }
        throw refusal{o.group.empty()
                          ? filled(translated("no row {1} of {2} (one of: {3})"), {o.row, o.program, names})
                          : filled(translated("no row {1} of {2} in the group {3} (one of: {4})"),
                                   {o.row, o.program, o.group, names})};
    }
    if (rows.empty()) {
        throw refusal{o.group.empty()
                          ? filled(translated("{1} has no rows"), {o.program})
                          : filled(translated("{1} has no rows in the group {2}"), {o.program, o.group})};
    }
    // Checking a whole class takes the chosen rows from here and returns its own status; the
    // single program's preparation below is not reached.
    if (!o.class_dir.empty()) {
        return class_report::class_command(rows, {o.program, o.class_dir, o.html, o.csv, o.strict, o.junit},
                                           find_library(data), std::cout);
    }
    const std::string path = o.path.empty() ? "./" + o.program : o.path;
    const prepared ready = prepare(path, o.program, find_library(data));
    // Removes the build folder on every way out below, refusals and exceptions included. The -1
    // says there is no process to end, only a folder to clear.
    struct cleanup {
        std::string dir;
        ~cleanup() { sandbox::end(-1, dir); }
    } const remove_build{ready.build_dir};
    // Written before the error is looked at, so the compiler's own messages stand above the
    // refusal they explain.
    std::cerr << ready.compiler_output << std::flush;
    if (!ready.error.empty()) {
        throw refusal{ready.error};
    }
    const char* no_color = std::getenv("NO_COLOR");
    // NO_COLOR turns colour off only when it holds something; set but empty, it changes nothing.
    const bool colour = platform::output_is_terminal() && (no_color == nullptr || *no_color == '\0');
    // Counted in runs, not rows, because a row with drawn numbers runs several times. Here the
    // plan serves only the heading; run_rows is not given it.
    const check_plan plan = plan_for(runs_of(rows));
    std::size_t width = 0;
    for (const row& r : rows) {
        width = std::max(width, group_name(r.group).size());
    }
    // Each row is written as soon as it is done, in order; a row that crashed, and those after it,
    // once the sanitizers have explained the crash.
    const bool explained = !ready.source.empty();
    // The number of rows already printed, which is also the index of the first one held back. If
    // the third of five rows crashes, this stays at 2 and the loop after explain_crashes prints
    // indexes 2 to 4.
    std::size_t written = 0;
    bool holding = false;
    // Stays empty for JSON, which is written in one piece at the end.
    std::function<void(const row_result&)> print_row;
    if (!o.json) {
        std::cout << filled(translated("Checking {1} as {2}, {3} rows, {4} at a time, within {5} s"),
                            {path, o.program, std::to_string(rows.size()), std::to_string(plan.at_a_time),
                             std::to_string(
                                 std::chrono::duration_cast<std::chrono::seconds>(plan.limit).count())})
                  << (plan.limit_per_row ? translated(" each") : translated(" for all of them")) << "\n";
        if (runs_of(rows) > rows.size()) {
            std::cout << filled(translated("A row whose numbers are drawn runs {1} times, each time with the "
                                           "program's clock fixed at another time."),
                                {std::to_string(drawn_runs)})
                      << "\n";
        }
        std::cout << std::flush;
        print_row = [&](const row_result& r) {
            // Once set, holding stays set, so later rows cannot overtake the crashed one. Without
            // a source there is nothing to rebuild under the sanitizers, so a crash is then
            // printed at once.
            holding = holding || (explained && r.end.signal != 0);
            if (!holding) {
                write_row(std::cout, r, width, colour);
                std::cout << std::flush;
                ++written;
            }
        };
    }
    platform::rows_run run = platform::run_rows(ready.executable, rows, print_row);
    std::vector<row_result>& results = run.results;
    // Changes the results in place, so it must come before the held rows, the JSON and the JUnit
    // file are written, or they would lack the explanations.
    platform::explain_crashes(results, rows, ready, o.program, find_library(data));
    if (!o.json) {
        for (std::size_t i = written; i < results.size(); ++i) {
            write_row(std::cout, results[i], width, colour);
        }
    }
    if (o.json) {
        write_json(std::cout, o.program, results, o.strict, run.notes);
    } else {
        for (const std::string& note : run.notes) {
            std::cout << note << '\n';
        }
        write_counts(std::cout, results);
        // A single row was asked for, so the steps to repeat it by hand follow. rows cannot be
        // empty here, as that was refused above. The clock of its result is passed on as well.
        if (!o.row.empty()) {
            std::cout << '\n' << by_hand(rows.front(), path, ready, o.program, results.front().clock);
        }
    }
    // Independent of the output chosen above: the JUnit file is written beside either the text or
    // the JSON.
    if (!o.junit.empty()) {
        std::ofstream out(o.junit, std::ios::binary);
        write_junit(out, o.program, results, o.strict);
        if (!out) {
            throw refusal{filled(translated("cannot write {1}"), {o.junit})};
        }
    }
    // A failed row changes the status only if decides says so under the chosen strictness; the
    // others are reported but leave it at 0.
    for (const row_result& r : results) {
        if (!r.passed && decides(r, o.strict)) {
            return 1;
        }
    }
    return 0;
}

int run(const std::vector<std::string>& args)
{
    // The version is handed over as a function, so the data is loaded for it only if the parser
    // asks.
    const parsed p = parse_command_line(args, [] { return "console-exercises " + load_data().version; });
    if (p.done) {
        // The output goes out before the refusal is thrown, so both appear when the parser gives
        // both.
        std::cout << p.output << std::flush;
        if (!p.error.empty()) {
            throw refusal{p.error};
        }
        return p.status;
    }
    const invocation& a = p.asked;
    if (a.command == "list") {
        return list(load_data());
    }
    if (a.command == "show") {
        return show(load_data(), a);
    }
    if (a.command == "start") {
        return start(load_data(), a);
    }
    // Whatever is not one of the three commands above is handled as a check, so a new command
    // needs its branch before this line.
    return check_command(load_data(), a);
}

}  // namespace

int main(int argc, char** argv)
{
    // The catalogues beside the data: <prefix>/share/locale.
    if (const fs::path self = platform::own_path(); !self.empty()) {
        // Done before run, so that refusals come out translated too. With no path of its own the
        // command goes on untranslated, and load_data refuses later if data is needed.
        start_translations((self.parent_path().parent_path() / "share" / "locale").string());
    }
    try {
        // A refusal does not derive from std::exception, so it needs its own handler; both end
        // with status 2, keeping 1 for failed rows.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const refusal& r) {
        std::cerr << "console-exercises: " << r.message << (r.message.ends_with('\n') ? "" : "\n");
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "console-exercises: " << e.what() << '\n';
        return 2;
    }
}
