// console-exercises: the thirty exercises for a learner to do. Lists them, shows an exercise's
// page, starts a folder for one's own solution, and checks a program against the exercise's rows
// on a pseudo-terminal, the way a person would type into it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "class_check.hpp"
#include "command_platform.hpp"
#include "report.hpp"
#include "rows.hpp"
#include "sandbox.hpp"

namespace {

namespace fs = std::filesystem;
using namespace console_exercises;

constexpr const char* usage =
    "usage: console-exercises list\n"
    "       console-exercises show PROGRAM\n"
    "       console-exercises start PROGRAM [DIR]\n"
    "       console-exercises check PROGRAM [PATH] [--strict] [--group NAME] [--junit FILE] [--json]\n"
    "                       [--contained]\n"
    "       console-exercises check PROGRAM --class DIR [--html FILE] [--csv FILE] [--strict] [--group "
    "NAME]\n"
    "                       [--contained]\n"
    "       console-exercises --help | --version\n";

constexpr const char* help =
    "Commands:\n"
    "  list                   the thirty exercises by group, each with what it does\n"
    "  show PROGRAM           the exercise's page (through $PAGER, else less, on a terminal)\n"
    "  start PROGRAM [DIR]    a folder (default ./PROGRAM) for one's own solution: the page,\n"
    "                         a main.cpp with an empty main, and a CMakeLists.txt\n"
    "  check PROGRAM [PATH]   checks a solution: an executable, a .c or .cpp file (compiled\n"
    "                         with $CC / $CXX, else cc / c++), or a folder holding one source\n"
    "                         file, such as one made by start (default ./PROGRAM)\n"
    "Options of check:\n"
    "  --strict               every group decides the exit status, not only `exercise`\n"
    "  --group NAME           only the rows of one group, which then decide: exercise,\n"
    "                         turkish, \"bad input\"\n"
    "  --junit FILE           also writes the result as JUnit XML\n"
    "  --json                 prints the result as JSON\n"
    "  --class DIR            checks every learner's submission in DIR (a folder, a .c or\n"
    "                         .cpp file or an executable each, named after the learner):\n"
    "                         a table of learners by rows, in Markdown\n"
    "  --html FILE            with --class: also the table as a page, failed rows one click away\n"
    "  --csv FILE             with --class: also the table for a spreadsheet\n"
    "  --contained            refuses to check where learners' code cannot be contained\n"
    "                         (bubblewrap missing, or user namespaces refused)\n"
    "Exit status: 0 when every deciding row passed, 1 when one failed, 2 when the check\n"
    "could not run (no program, a compile error), start found its folder holding something,\n"
    "or the command line is wrong. With --class: 0 when every learner passed every deciding\n"
    "row, 1 when one did not (or did not compile), 2 when there is nothing to check or a\n"
    "report cannot be written.\n";

// An error in the command line or the check's setup: the message, exit status 2.
struct refusal {
    std::string message;
};

fs::path own_folder()
{
    const fs::path self = platform::own_path();
    if (self.empty()) {
        throw refusal{"cannot find where this command is installed"};
    }
    return self.parent_path();
}

fs::path prefix()
{
    return own_folder().parent_path();
}

exercises load_data()
{
    const fs::path file = prefix() / "share" / "console-exercises" / "console-exercises.json";
    try {
        return load(file.string());
    } catch (const std::exception& e) {
        throw refusal{e.what()};
    }
}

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
    throw refusal{"no such exercise: " + name + " (one of: " + names + ")"};
}

// The console library for a learner's source: installed under the command's prefix, or for a
// command in the build tree, the build's.
std::optional<library_place> find_library(const exercises& data)
{
    const fs::path root = prefix();
    const fs::path include = root / "include" / "console-exercises";
    if (fs::exists(include / "console.hpp")) {
        for (const char* lib : {"lib", "lib64"}) {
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

int show(const exercises& data, const std::string& name)
{
    const program_info& p = find_program(data, name);
    if (platform::output_is_terminal() && platform::page(p.page)) {
        return 0;
    }
    std::cout << p.page << std::flush;
    return 0;
}

void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw refusal{"cannot write " + path.string()};
    }
}

int start(const exercises& data, const std::string& name, const std::string& dir_name)
{
    const program_info& p = find_program(data, name);
    const fs::path dir = dir_name.empty() ? fs::path(name) : fs::path(dir_name);
    std::error_code error;
    if (fs::exists(dir) && !fs::is_empty(dir, error)) {
        throw refusal{dir.string() + " already exists and is not empty"};
    }
    fs::create_directories(dir, error);
    if (error) {
        throw refusal{"cannot make " + dir.string() + ": " + error.message()};
    }
    write_file(dir / (name + ".md"), p.page);
    write_file(dir / "main.cpp",
               "// " + name + ": " + p.description + "\n// The exercise is " + name +
                   ".md beside this file. Check your solution with\n//     console-exercises check " + name +
                   " " + dir.string() + "\n#include \"console.hpp\"\n\nint main()\n{\n}\n");
    write_file(dir / "CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\nproject(" + name +
                                           " LANGUAGES CXX)\n\n"
                                           "find_package(console-exercises REQUIRED)\n\nadd_executable(" +
                                           name +
                                           " main.cpp)\n"
                                           "target_compile_features(" +
                                           name + " PRIVATE cxx_std_20)\ntarget_link_libraries(" + name +
                                           " PRIVATE console-exercises::console)\n");
    std::cout << "Made " << dir.string() << ": the exercise is " << (dir / (name + ".md")).string()
              << ", your solution goes into " << (dir / "main.cpp").string()
              << ".\nCheck it with: console-exercises check " << name << " " << dir.string() << '\n';
    return 0;
}

struct check_options {
    std::string program;
    std::string path;
    bool strict = false;
    std::string group;
    std::string junit;
    bool json = false;
    std::string class_dir;
    std::string html;
    std::string csv;
    bool contained = false;
};

int check_command(const exercises& data, const check_options& o)
{
    find_program(data, o.program);
    if (!sandbox::can_contain()) {
        if (o.contained) {
            throw refusal{"learners' code cannot be contained here: " + sandbox::why_not()};
        }
        std::cerr << "console-exercises: learners' code runs uncontained: " << sandbox::why_not() << '\n'
                  << std::flush;
    }
    std::vector<row> rows;
    for (const row& r : data.rows) {
        if (r.program == o.program && (o.group.empty() || r.group == o.group)) {
            rows.push_back(r);
        }
    }
    if (!o.class_dir.empty()) {
        return class_report::class_command(rows, {o.program, o.class_dir, o.html, o.csv, o.strict},
                                           find_library(data), std::cout);
    }
    const std::string path = o.path.empty() ? "./" + o.program : o.path;
    const prepared ready = prepare(path, o.program, find_library(data));
    struct cleanup {
        std::string dir;
        ~cleanup() { sandbox::end(-1, dir); }
    } const remove_build{ready.build_dir};
    std::cerr << ready.compiler_output << std::flush;
    if (!ready.error.empty()) {
        throw refusal{ready.error};
    }
    if (!o.json) {
        std::cout << "Checking " << path << " as " << o.program << ", " << rows.size() << " rows\n"
                  << std::flush;
    }
    const std::vector<row_result> results = check({ready.executable}, rows);
    const char* no_color = std::getenv("NO_COLOR");
    const bool colour = platform::output_is_terminal() && (no_color == nullptr || *no_color == '\0');
    if (o.json) {
        write_json(std::cout, o.program, results, o.strict);
    } else {
        write_text(std::cout, results, colour);
    }
    if (!o.junit.empty()) {
        std::ofstream out(o.junit, std::ios::binary);
        write_junit(out, o.program, results);
        if (!out) {
            throw refusal{"cannot write " + o.junit};
        }
    }
    for (const row_result& r : results) {
        if (!r.passed && decides(r, o.strict)) {
            return 1;
        }
    }
    return 0;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        throw refusal{"a command is missing\n" + std::string(usage)};
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage << '\n' << help;
        return 0;
    }
    if (command == "--version") {
        std::cout << "console-exercises " << load_data().version << '\n';
        return 0;
    }
    std::vector<std::string> words;
    check_options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takes_value =
            a == "--group" || a == "--junit" || a == "--class" || a == "--html" || a == "--csv";
        if (takes_value && i + 1 >= args.size()) {
            throw refusal{a + " needs a value\n" + usage};
        }
        if (command == "check" && a == "--strict") {
            o.strict = true;
        } else if (command == "check" && a == "--contained") {
            o.contained = true;
        } else if (command == "check" && a == "--json") {
            o.json = true;
        } else if (command == "check" && a == "--group") {
            o.group = args[++i];
            o.strict = true;  // the group asked for decides
            if (std::find(groups.begin(), groups.end(), o.group) == groups.end()) {
                throw refusal{"no such group: " + o.group + " (one of: exercise, turkish, \"bad input\")"};
            }
        } else if (command == "check" && a == "--junit") {
            o.junit = args[++i];
        } else if (command == "check" && a == "--class") {
            o.class_dir = args[++i];
        } else if (command == "check" && a == "--html") {
            o.html = args[++i];
        } else if (command == "check" && a == "--csv") {
            o.csv = args[++i];
        } else if (a.starts_with("-") && a != "-") {
            std::string message = "unknown option " + a;
            message += " for " + command + '\n' + usage;
            throw refusal{message};
        } else {
            words.push_back(a);
        }
    }
    const auto expect_words = [&](std::size_t least, std::size_t most) {
        if (words.size() < least || words.size() > most) {
            throw refusal{(words.size() < least ? "too few" : "too many") + std::string(" arguments for ") +
                          command + "\n" + usage};
        }
    };
    if (command == "list") {
        expect_words(0, 0);
        return list(load_data());
    }
    if (command == "show") {
        expect_words(1, 1);
        return show(load_data(), words[0]);
    }
    if (command == "start") {
        expect_words(1, 2);
        return start(load_data(), words[0], words.size() > 1 ? words[1] : "");
    }
    if (command == "check") {
        expect_words(1, o.class_dir.empty() ? 2 : 1);
        if (o.class_dir.empty() && (!o.html.empty() || !o.csv.empty())) {
            throw refusal{"--html and --csv go with --class\n" + std::string(usage)};
        }
        if (!o.class_dir.empty() && (o.json || !o.junit.empty())) {
            throw refusal{"--class writes its report as Markdown, --html and --csv\n" + std::string(usage)};
        }
        o.program = words[0];
        o.path = words.size() > 1 ? words[1] : "";
        return check_command(load_data(), o);
    }
    throw refusal{"unknown command " + command + " (one of: list, show, start, check, --help, --version)\n" +
                  usage};
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const refusal& r) {
        std::cerr << "console-exercises: " << r.message << (r.message.ends_with('\n') ? "" : "\n");
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "console-exercises: " << e.what() << '\n';
        return 2;
    }
}
