// Records the rows a learner's program is checked against into rows/rows.json, or compares that
// file with what the model programs do now. Each row of the dialogue tables is typed into its
// built model program on a pseudo-terminal, a line whenever the program waits for one, a key
// whenever it waits for a key: that records what the screen shows before each typed line and at
// the end, echo and the terminal's manners included. The page transcripts become rows as they
// stand, without a run. How a program's own output ends (its final line break) is one rule for all
// its rows: what its page says, else what its table's rows write through pipes, which must agree.
//
// usage: export-rows --programs programs.tsv --bin DIR --pages DIR (--out FILE | --compare FILE)
//                    [--launcher WORD|WORD...]
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "dialogues.hpp"
#include "pty.hpp"
#include "report.hpp"
#include "rows.hpp"
#include "transcript.hpp"

namespace {

using namespace console_exercises;

// A canonical terminal holds a line of at most 4095 bytes: a longer one cannot be typed.
constexpr std::size_t longest_line = 4095;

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

// What the row's name says it tries: its words, without the program's name.
std::string tries_of(const support::dialogue& d)
{
    std::string program = d.program;
    std::replace(program.begin(), program.end(), '-', '_');
    std::string name = d.name;
    if (name.starts_with(program + "_")) {
        name.erase(0, program.size() + 1);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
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
    // By rule: the library's answers to bad input, then Turkish letters, then the exercise.
    const bool early_end = ended_input && !ends_at_end_of_input(d.program);
    if (d.status != 0 || !d.error.empty() || early_end) {
        r.group = group::bad_input;
    } else if (has_non_ascii(d.input) || has_non_ascii(d.output)) {
        r.group = group::turkish;
    } else {
        r.group = group::exercise;
    }
    if (!d.group.empty()) {
        const auto named = group_named(d.group);
        if (!named) {
            throw std::runtime_error("no such group: " + d.group);
        }
        r.group = *named;
    }
    return r;
}

// A table's row as recorded, beside its table's own.
struct recorded {
    const support::dialogue* table;
    row terminal;
};

// Whether the row can judge its program's final line break: not one that ends with an error, nor
// one that ends its input early (where a program's only end is the end of input, that is its
// end). A row whose output ends with an empty line (an empty name repeated) judges only a rule of
// a final line break: its last line break is the line before the empty one.
bool judges_final_break(const recorded& r)
{
    const support::dialogue& d = *r.table;
    const bool early_end = std::any_of(r.terminal.steps.begin(), r.terminal.steps.end(),
                                       [](const step& s) { return s.what == step::kind::end_of_input; }) &&
                           !ends_at_end_of_input(d.program);
    return d.status == 0 && d.error.empty() && !d.output.empty() && !early_end;
}

bool ends_with_empty_line(const std::string& output)
{
    return output == "\n" || output.ends_with("\n\n");
}

// The program's rule for its final line break: what its page says, which its table's rows must
// keep, else what they all do; none where no row judges it. Throws where they disagree.
final_break rule_of(const program_info& p, const std::vector<recorded>& rows)
{
    const std::optional<bool> stated = stated_final_break(p.page);
    const support::dialogue* first = nullptr;
    for (const recorded& r : rows) {
        const support::dialogue& d = *r.table;
        if (d.program != p.name || !judges_final_break(r) || ends_with_empty_line(d.output)) {
            continue;
        }
        const bool with = d.output.ends_with('\n');
        if (stated && with != *stated) {
            throw std::runtime_error(p.name + ": its page says the output ends " +
                                     (*stated ? "with" : "without") + " a line break; its row " + d.name +
                                     " ends " + (with ? "with" : "without") + " one");
        }
        if (first != nullptr && with != first->output.ends_with('\n')) {
            throw std::runtime_error(p.name + ": its rows " + first->name + " and " + d.name +
                                     " disagree on the final line break, and its page says nothing of it");
        }
        first = first != nullptr ? first : &d;
    }
    if (stated) {
        return *stated ? final_break::with : final_break::without;
    }
    if (first == nullptr) {
        return final_break::not_judged;
    }
    return first->output.ends_with('\n') ? final_break::with : final_break::without;
}

// The rule as one row keeps it.
final_break final_break_of(const recorded& r, final_break rule)
{
    if (!judges_final_break(r) || (ends_with_empty_line(r.table->output) && rule == final_break::without)) {
        return final_break::not_judged;
    }
    return rule;
}

// The differences of one row, field by field: "" where they agree.
std::string differences(const row& held, const row& now)
{
    std::string out;
    const auto field = [&](const std::string& name, const std::string& a, const std::string& b) {
        if (a != b) {
            out += "    " + name + ":\n      rows.json: " + shown(a, false) +
                   "\n      now:       " + shown(b, false) + "\n";
        }
    };
    field("group", std::string(group_name(held.group)), std::string(group_name(now.group)));
    field("tries", held.tries, now.tries);
    field("status", std::to_string(held.status), std::to_string(now.status));
    field("final line break", std::string(final_break_name(held.final_break)),
          std::string(final_break_name(now.final_break)));
    field("page", held.page ? "yes" : "no", now.page ? "yes" : "no");
    field("steps", std::to_string(held.steps.size()), std::to_string(now.steps.size()));
    for (std::size_t i = 0; i < std::min(held.steps.size(), now.steps.size()); ++i) {
        const step& a = held.steps[i];
        const step& b = now.steps[i];
        const std::string at = "step " + std::to_string(i + 1);
        field(at + ", the screen before it", a.before, b.before);
        field(at + ", typed", a.text, b.text);
    }
    field("the screen at the end", held.screen, now.screen);
    return out;
}

// Prints how the rows held differ from the rows recorded now; returns whether they agree.
bool agree(const std::vector<row>& held, const std::vector<row>& now)
{
    std::map<std::string, const row*> held_by_name;
    for (const row& r : held) {
        held_by_name[r.program + " / " + r.name] = &r;
    }
    bool same = held.size() == now.size();
    for (const row& r : now) {
        const std::string name = r.program + " / " + r.name;
        const auto found = held_by_name.find(name);
        if (found == held_by_name.end()) {
            std::printf("%s: new, not in rows.json\n", name.c_str());
            same = false;
            continue;
        }
        const std::string d = differences(*found->second, r);
        if (!d.empty()) {
            std::printf("%s: differs\n%s", name.c_str(), d.c_str());
            same = false;
        }
        held_by_name.erase(found);
    }
    for (const auto& [name, r] : held_by_name) {
        std::printf("%s: in rows.json, no longer recorded\n", name.c_str());
        same = false;
    }
    return same;
}

std::vector<program_info> programs_of(const std::string& list, const std::string& pages)
{
    std::vector<program_info> programs;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos) {
            continue;
        }
        program_info p{line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1), line.substr(tab2 + 1), ""};
        p.page = read_file(pages + "/" + p.name + ".md");
        programs.push_back(std::move(p));
    }
    return programs;
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        args[argv[i]] = argv[i + 1];
    }
    for (const char* needed : {"--programs", "--bin", "--pages"}) {
        if (!args.contains(needed)) {
            std::fprintf(stderr, "export-rows: %s is missing\n", needed);
            return 2;
        }
    }
    if (args.contains("--out") == args.contains("--compare")) {
        std::fprintf(stderr, "export-rows: one of --out and --compare is needed\n");
        return 2;
    }
    try {
        std::vector<std::string> launcher;
        std::istringstream words(args["--launcher"]);
        for (std::string word; std::getline(words, word, '|');) {
            if (!word.empty()) {
                launcher.push_back(word);
            }
        }
        const std::vector<program_info> programs =
            programs_of(read_file(args["--programs"]), args["--pages"]);
        const std::vector<support::dialogue> table = support::all_dialogues();
        int failed = 0;
        const auto fault = [&failed](const std::string& what) {
            std::fprintf(stderr, "export-rows: %s\n", what.c_str());
            ++failed;
        };
        std::vector<recorded> recorded_rows;
        for (const support::dialogue& d : table) {
            const bool listed = std::any_of(programs.begin(), programs.end(),
                                            [&](const program_info& p) { return p.name == d.program; });
            const std::vector<std::string> lines = lines_of(d.input);
            if (!listed || std::any_of(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.size() > longest_line; })) {
                continue;
            }
            try {
                recorded_rows.push_back({&d, record(d, args["--bin"], launcher)});
            } catch (const std::exception& e) {
                fault(d.program + " / " + d.name + ": " + e.what());
            }
        }
        std::vector<row> rows;
        std::map<std::string, final_break> rules;
        for (const program_info& p : programs) {
            try {
                rules[p.name] = rule_of(p, recorded_rows);
                bool closed = true;
                int number = 0;
                for (const auto& block : transcript_blocks(p.page, &closed)) {
                    row r = transcript_row(p.name, block, ++number);
                    const bool early_end =
                        std::any_of(r.steps.begin(), r.steps.end(),
                                    [](const step& s) { return s.what == step::kind::end_of_input; }) &&
                        !ends_at_end_of_input(p.name);
                    r.final_break = early_end ? final_break::not_judged : rules[p.name];
                    rows.push_back(std::move(r));
                }
                if (!closed) {
                    throw transcript_error("a transcript of " + p.name + " is not closed");
                }
            } catch (const std::exception& e) {
                fault(e.what());
            }
        }
        for (recorded& r : recorded_rows) {
            r.terminal.final_break = final_break_of(r, rules[r.table->program]);
            rows.push_back(std::move(r.terminal));
        }
        if (failed != 0) {
            std::fprintf(stderr, "export-rows: %d fault%s: no rows written\n", failed,
                         failed == 1 ? "" : "s");
            return 1;
        }
        if (args.contains("--compare")) {
            if (!agree(load(args["--compare"]).rows, rows)) {
                std::printf(
                    "The model programs no longer produce the rows in rows/rows.json. Where the change is "
                    "meant, review it and run: cmake --build build --target update-rows\n");
                return 1;
            }
            return 0;
        }
        save_rows(rows, args["--out"]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export-rows: %s\n", e.what());
        return 1;
    }
    return 0;
}
