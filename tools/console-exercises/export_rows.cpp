// Makes the exercises' data file at build time: the programs from the build's list, each with its
// page, and the rows of the dialogue tables as a person meets them on a terminal. Each row is
// typed into the built model program on a pseudo-terminal, a line whenever the program waits for
// one, a key whenever it waits for a key: that records what the screen shows before each typed
// line and at the end, echo and the terminal's manners included. The dialogue tests hold the same
// programs to the tables through pipes.
//
// usage: export-rows --version V --programs programs.tsv --bin DIR --pages DIR
//                    --include DIR --library FILE --out FILE
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pty.hpp"
#include "rows.hpp"
#include "support/dialogues.hpp"

namespace {

using namespace console_exercises;

// A canonical terminal holds a line of at most 4095 bytes: a longer one cannot be typed.
constexpr std::size_t longest_line = 4095;

// Programs whose only end is the end of input: a row that ends their input is an exercise.
const std::set<std::string> ended_by_end_of_input = {"endless-sum"};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> lines_of(const std::string& input)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::size_t end = input.find('\n', at);
        const std::size_t next = end == std::string::npos ? input.size() : end + 1;
        lines.push_back(input.substr(at, next - at));
        at = next;
    }
    return lines;
}

bool has_non_ascii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// What the row's name says it tries: its words, without the program's name.
std::string tries_of(const support::dialogue& d)
{
    std::string program = d.program;
    for (char& c : program) {
        c = c == '-' ? '_' : c;
    }
    std::string name = d.name;
    if (name.starts_with(program + "_")) {
        name.erase(0, program.size() + 1);
    }
    for (char& c : name) {
        c = c == '_' ? ' ' : c;
    }
    return name;
}

// Runs the row's model program on a terminal; throws where it does not end as the row says.
row record(const support::dialogue& d, const std::string& bin)
{
    row r;
    r.program = d.program;
    r.name = d.name;
    r.tries = tries_of(d);
    r.status = d.status;
    const std::vector<std::string> lines = lines_of(d.input);
    sandbox::limits limits;
    pty_run run({bin + "/" + d.program}, limits);
    std::size_t next = 0;
    int ends = 0;
    bool ended_input = false;
    while (true) {
        while (run.running() && !run.waits_for_input() && !run.past_limit()) {
            run.pump(2ms);
        }
        if (!run.running() || run.past_limit()) {
            break;
        }
        run.settle(15ms);
        if (!run.waits_for_input()) {
            continue;
        }
        step s;
        s.before = run.screen();
        if (!run.canonical()) {
            s.what = step::kind::key;
            s.text.assign(1, 'q');
        } else if (next < lines.size()) {
            s.text = lines[next++];
        } else {
            s.what = step::kind::end_of_input;
            s.text.assign(1, '\x04');
            ended_input = true;
            if (++ends > 3) {
                throw std::runtime_error("still reads after the end of input");
            }
        }
        run.type(s.text);
        if (s.what == step::kind::line && !s.text.ends_with('\n')) {
            run.expect_no_wake();
        }
        r.steps.push_back(std::move(s));
    }
    const ending e = run.finish(2s);
    if (e.timed_out || e.signal != 0 || e.status != d.status) {
        throw std::runtime_error("on a terminal it ends with status " + std::to_string(e.status) +
                                 ", signal " + std::to_string(e.signal) + (e.timed_out ? ", timed out" : "") +
                                 "; the table says " + std::to_string(d.status));
    }
    r.screen = run.screen();
    // The program's own output does not end its last line, which the terminal ended at exit. (On
    // the screen that line may be split by what was typed: "5.sayi = 5\nSum is 15".)
    r.final_break_optional =
        !d.output.empty() && !d.output.ends_with('\n') && d.error.empty() && r.screen.ends_with('\n');
    // By rule: the library's answers to bad input, then Turkish letters, then the exercise.
    const bool early_end = ended_input && !ended_by_end_of_input.contains(d.program);
    if (d.status != 0 || !d.error.empty() || early_end) {
        r.group = "bad input";
    } else if (has_non_ascii(d.input) || has_non_ascii(d.output)) {
        r.group = "turkish";
    } else {
        r.group = "exercise";
    }
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        args[argv[i]] = argv[i + 1];
    }
    for (const char* needed :
         {"--version", "--programs", "--bin", "--pages", "--include", "--library", "--out"}) {
        if (!args.contains(needed)) {
            std::fprintf(stderr, "export-rows: %s is missing\n", needed);
            return 2;
        }
    }
    try {
        exercises data;
        data.version = args["--version"];
        data.build_include = args["--include"];
        data.build_library = args["--library"];
        std::istringstream list(read_file(args["--programs"]));
        for (std::string line; std::getline(list, line);) {
            const std::size_t tab = line.find('\t');
            const std::size_t tab2 = line.find('\t', tab + 1);
            if (tab == std::string::npos || tab2 == std::string::npos) {
                continue;
            }
            program_info p{line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1), line.substr(tab2 + 1),
                           ""};
            p.page = read_file(args["--pages"] + "/" + p.name + ".md");
            data.programs.push_back(std::move(p));
        }
        int failed = 0;
        for (const support::dialogue& d : support::all_dialogues()) {
            bool typable = true;
            for (const std::string& line : lines_of(d.input)) {
                typable = typable && line.size() <= longest_line;
            }
            if (!typable) {
                continue;
            }
            try {
                data.rows.push_back(record(d, args["--bin"]));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "export-rows: %s / %s: %s\n", d.program.c_str(), d.name.c_str(),
                             e.what());
                ++failed;
            }
        }
        if (failed != 0) {
            return 1;
        }
        save(data, args["--out"]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export-rows: %s\n", e.what());
        return 1;
    }
    return 0;
}
