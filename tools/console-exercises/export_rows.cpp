// Makes the exercises' data file at build time: the programs from the build's list, each with its
// page, and the rows of the dialogue tables as a person meets them on a terminal. Each row is
// typed into the built model program on a pseudo-terminal, a line whenever the program waits for
// one, a key whenever it waits for a key: that records what the screen shows before each typed
// line and at the end, echo and the terminal's manners included. The dialogue tests hold the same
// programs to the tables through pipes.
//
// usage: export-rows --version V --programs programs.tsv --bin DIR --pages DIR
//                    --root BUILD-DIR --include DIR --library FILE --out FILE [--launcher WORD|WORD...]
//                    [--flags "COMPILER FLAGS"]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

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
#include "screens.hpp"
#include "dialogues.hpp"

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
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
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
row record(const support::dialogue& d, const std::string& bin, const std::vector<std::string>& launcher)
{
    row r;
    r.program = d.program;
    r.name = d.name;
    r.tries = tries_of(d);
    r.status = d.status;
    const std::vector<std::string> lines = lines_of(d.input);
    // The model programs are this build's own; a sanitizer's build of them reserves terabytes of
    // address space.
    sandbox::limits limits;
    limits.memory_bytes = 0;
    std::vector<std::string> command = launcher;
    command.push_back(bin + "/" + d.program);
    pty_run run(command, limits);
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
    // The screen's last line break is the terminal's where the program's own output does not end
    // with one: the console library ends the line at exit, and a program may leave it out.
    if (!d.output.ends_with('\n') && d.error.empty() && r.screen.ends_with('\n')) {
        const std::size_t start = r.screen.rfind('\n', r.screen.size() - 2);
        const std::string last_line =
            r.screen.substr(start == std::string::npos ? 0 : start + 1,
                            r.screen.size() - 1 - (start == std::string::npos ? 0 : start + 1));
        r.final_break_optional = !last_line.empty() && d.output.ends_with(last_line);
    }
    // By rule: the library's answers to bad input, then Turkish letters, then the exercise.
    const bool early_end = ended_input && !ended_by_end_of_input.contains(d.program);
    if (d.status != 0 || !d.error.empty() || early_end) {
        r.group = "bad input";
    } else if (has_non_ascii(d.input) || has_non_ascii(d.output)) {
        r.group = "turkish";
    } else {
        r.group = "exercise";
    }
    if (!d.group.empty()) {
        if (std::find(groups.begin(), groups.end(), d.group) == groups.end()) {
            throw std::runtime_error("no such group: " + d.group);
        }
        r.group = d.group;
    }
    return r;
}

// What the program writes to standard output through pipes with `input` typed ahead: a short
// input, written whole before the output is read.
std::string piped_output(std::vector<std::string> command, const std::string& input)
{
    const std::vector<char*> argv = argv_of(command);
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        for (const int fd : {in[0], in[1], out[0], out[1], null}) {
            ::close(fd);
        }
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The inputs here are a few lines, well inside a pipe's buffer; a program that stops reading
    // early only shortens what it wrote.
    for (std::size_t sent = 0; sent < input.size();) {
        const ssize_t n = ::write(in[1], input.data() + sent, input.size() - sent);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    std::string written;
    char chunk[4096];
    for (ssize_t got = 0; (got = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        written.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    return written;
}

// A page's transcript as a row (docs/programs/README.md tells its marks): «line» typed with
// Enter and echoed, ‹key› a key, ‹Ctrl-D› the end of input, {0-99} a number that varies, and the
// shell's prompt $ where the program leaves the cursor.
row page_row(const program_info& p, const std::vector<std::string>& lines, int number, const std::string& bin,
             const std::vector<std::string>& launcher)
{
    const std::string open_typed = "\u00ab";
    const std::string close_typed = "\u00bb";
    const std::string open_key = "\u2039";
    const std::string close_key = "\u203a";
    const std::string start = "$ " + open_typed + p.name + close_typed;
    if (lines.empty() || lines[0] != start) {
        throw std::runtime_error("a transcript on the page of " + p.name + " does not start with " + start);
    }
    std::string body;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        body += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    }
    if (!body.ends_with('$')) {
        throw std::runtime_error("a transcript on the page of " + p.name + " does not end with $");
    }
    body.pop_back();
    row r;
    r.program = p.name;
    r.name = number == 1 ? "page" : "page_" + std::to_string(number);
    r.tries = number == 1 ? "the page's transcript" : "the page's transcript " + std::to_string(number);
    r.page = true;
    std::string screen;
    std::size_t at = 0;
    bool ended_input = false;
    while (at < body.size()) {
        const std::size_t next = std::min(body.find(open_typed, at), body.find(open_key, at));
        screen += body.substr(at, next - at);
        if (next == std::string::npos) {
            break;
        }
        const bool typed = body.compare(next, open_typed.size(), open_typed) == 0;
        const std::string& open = typed ? open_typed : open_key;
        const std::string& close = typed ? close_typed : close_key;
        const std::size_t end = body.find(close, next);
        if (end == std::string::npos) {
            throw std::runtime_error("an unclosed mark on the page of " + p.name);
        }
        const std::string inner = body.substr(next + open.size(), end - next - open.size());
        at = end + close.size();
        step s;
        s.before = without_trailing_blanks(screen);
        if (typed) {
            s.text = inner + "\n";
            screen += inner;  // its echo; the line break follows in the body
        } else if (inner == "key") {
            s.what = step::kind::key;
            s.text.assign(1, 'q');
        } else if (inner == "Ctrl-D") {
            s.what = step::kind::end_of_input;
            s.text.assign(1, '\x04');
            ended_input = true;
        } else {
            throw std::runtime_error("no such key on the page of " + p.name + ": " + inner);
        }
        r.steps.push_back(std::move(s));
    }
    r.screen = without_trailing_blanks(screen);
    // As for the tables' rows: the last line break is the terminal's where the program's own
    // output has none.
    std::string input;
    for (const step& s : r.steps) {
        input += s.what == step::kind::line ? s.text : "";
    }
    std::vector<std::string> command = launcher;
    command.push_back(bin + "/" + p.name);
    const std::string output = piped_output(command, input);
    r.final_break_optional = !output.empty() && !output.ends_with('\n') && r.screen.ends_with('\n');
    const bool early_end = ended_input && !ended_by_end_of_input.contains(p.name);
    r.group = early_end ? "bad input" : has_non_ascii(r.screen) ? "turkish" : "exercise";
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
         {"--version", "--programs", "--bin", "--pages", "--root", "--include", "--library", "--out"}) {
        if (!args.contains(needed)) {
            std::fprintf(stderr, "export-rows: %s is missing\n", needed);
            return 2;
        }
    }
    try {
        std::vector<std::string> launcher;
        std::istringstream words(args["--launcher"]);
        for (std::string word; std::getline(words, word, '|');) {
            if (!word.empty()) {
                launcher.push_back(word);
            }
        }
        exercises data;
        data.version = args["--version"];
        data.build_root = args["--root"];
        data.build_include = args["--include"];
        data.build_library = args["--library"];
        data.build_flags = args["--flags"];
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
        for (const program_info& p : data.programs) {
            int number = 0;
            for (const auto& block : transcript_blocks(p.page)) {
                data.rows.push_back(page_row(p, block, ++number, args["--bin"], launcher));
            }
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
                data.rows.push_back(record(d, args["--bin"], launcher));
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
