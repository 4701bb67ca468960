// The suite's benchmark. Every program runs its scripted dialogue as a whole process, many times,
// beside a C program that only returns 0 (the floor) and, for a few programs, a plain-C version of
// the same dialogue written with printf, scanf and fgets (its peer); the two streaming programs are
// fed a long input beside their peers. hyperfine times the runs; what no timing tool
// measures, proportional memory at the first read and the writes per wait, comes from runs traced
// here. Prints Markdown: hyperfine's own tables, and the ratios against the targets.
//
//   bench [--quick] [--streaming] [--runs N] [--traced-runs N]
//
// --quick runs everything a few times on short inputs, to see that it works (CI); its figures
// mean little. --streaming runs only the streaming comparison. Exits 0 when every run ended as it
// should, whether or not the targets were met.
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner.hpp"
#include "support/scripts.hpp"

namespace {

// Targets, as ratios against the peer from the same run.
constexpr double time_target = 1.05;
constexpr double memory_target = 1.05;
constexpr double streaming_target = 1.0;

// The programs that have a plain-C peer, bench/peers/<program>.c: one reads integers, one lines,
// one reals, one waits for a key.
const char* const peers[] = {"sum-until-zero", "letter-counter", "grade-card", "most-frequent-value"};

constexpr const char* floor_name = "(floor: returns 0)";

struct settings {
    bool quick = false;
    bool streaming_only = false;
    int warm_up = 10;
    int runs = 300;
    int traced_runs = 61;
    int pair_rounds = 21;  // a program beside its peer: rounds of hyperfine, each of
    int pair_runs = 15;    // this many runs of the two
    int stream_rounds = 11;
    int numbers = 1'000'000;
    int cycles = 100'000;
};

struct measured {
    std::string name;
    std::string path;
    std::string input;               // the whole script, for the timed runs
    std::vector<std::string> lines;  // the same, line by line, for the traced run
    double milliseconds = 0;         // hyperfine's median
    std::vector<long> peaks;
    std::vector<long> pss;
    int waits = 0;
    int writes = 0;
};

bool failed = false;

void failure(const std::string& what)
{
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    failed = true;
}

long mean(const std::vector<long>& values)
{
    long sum = 0;
    for (const long value : values) {
        sum += value;
    }
    return values.empty() ? 0
                          : (sum + static_cast<long>(values.size()) / 2) / static_cast<long>(values.size());
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), X_OK) == 0;
}

std::string program(const std::string& name)
{
    return std::string(PROGRAM_DIR) + "/" + name;
}

std::string own(const std::string& name)
{
    return std::string(BENCH_DIR) + "/" + name;
}

// `text` as one word of the shell that hyperfine runs the commands with.
std::string quoted(const std::string& text)
{
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// Writes `input` to a file of its own among the benchmark's inputs and returns its path.
std::string input_file(const std::string& name, const std::string& input)
{
    const std::string folder = own("inputs");
    ::mkdir(folder.c_str(), 0755);
    std::string file = name;
    std::replace_if(
        file.begin(), file.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }, '_');
    std::string path = folder + "/" + file + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << input;
    if (!out.flush()) {
        failure("cannot write " + path);
    }
    return path;
}

struct timed_command {
    std::string name;
    std::string command;  // words quoted as for the shell, run without one
};

// Times the commands with hyperfine, each `runs` times after `warm_up` runs, its standard output
// thrown away; its tables go to <stem>.md and <stem>.csv. Returns each command's median in
// milliseconds by its name (none if hyperfine failed, which it does when a run does not exit 0).

std::map<std::string, double> hyperfine(const std::vector<timed_command>& commands, int warm_up, int runs,
                                        const std::string& stem)
{
    std::vector<std::string> arguments = {HYPERFINE,
                                          "--style",
                                          "none",
                                          "--shell=none",
                                          "--warmup",
                                          std::to_string(warm_up),
                                          "--runs",
                                          std::to_string(runs),
                                          "--time-unit",
                                          "millisecond",
                                          "--export-markdown",
                                          stem + ".md",
                                          "--export-csv",
                                          stem + ".csv"};

    for (const timed_command& c : commands) {
        arguments.insert(arguments.end(), {"--command-name", c.name, c.command});
    }
    std::map<std::string, double> medians;
    const bench::exit_code status = bench::run_command(arguments, stem + ".log");
    // What hyperfine says besides its tables: all of it if it failed, else each warning once (it
    // repeats them for every command).
    std::ifstream log(stem + ".log");
    std::vector<std::string> said;
    for (std::string line; std::getline(log, line);) {
        const bool warning = line.find("Warning:") != std::string::npos;
        if ((status != 0 && !line.empty()) ||
            (warning && std::find(said.begin(), said.end(), line) == said.end())) {
            said.push_back(line);
            std::fprintf(stderr, "hyperfine: %s\n", line.c_str() + line.find_first_not_of(' '));
        }
    }
    if (status != 0) {
        failure("hyperfine ended with status " + std::to_string(status) + " (its words above)");
        return medians;
    }
    // command,mean,stddev,median,user,system,min,max: the times in seconds.
    std::ifstream csv(stem + ".csv");
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string mean_seconds;
        std::string deviation;
        std::string median_seconds;
        if (std::getline(fields, name, ',') && std::getline(fields, mean_seconds, ',') &&
            std::getline(fields, deviation, ',') && std::getline(fields, median_seconds, ',')) {
            medians[name] = std::strtod(median_seconds.c_str(), nullptr) * 1000;
        }
    }
    for (const timed_command& c : commands) {
        if (!medians.contains(c.name)) {
            failure("no time for " + c.name + " in " + stem + ".csv");
        }
    }
    return medians;
}

// hyperfine's Markdown table, as it wrote it.
void print_file(const std::string& path)
{
    std::ifstream in(path);
    std::printf("%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
}

template <typename T>
T median(std::vector<T> values)
{
    if (values.empty()) {
        return T{};
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct pair_timing {
    bool timed = false;
    double program_ms = 0;
    double peer_ms = 0;
    double ratio = 0;  // program over peer
};

// A program beside its peer, in `rounds` short hyperfine runs of the two, one round the program
// first and the next its peer: hyperfine runs one command's runs after the other's, and load that
// comes and goes on the machine would otherwise fall on one of the two. The times are the medians
// of the rounds' medians, the ratio the median of the rounds' ratios.
pair_timing time_pair(const timed_command& program, const timed_command& peer, int rounds, int runs,
                      int warm_up, const std::string& stem)
{
    std::vector<double> program_times;
    std::vector<double> peer_times;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<timed_command> commands = {program, peer};
        if (round % 2 == 1) {
            std::swap(commands[0], commands[1]);
        }
        const std::map<std::string, double> medians = hyperfine(commands, warm_up, runs, stem);
        if (medians.size() != 2) {
            return {};
        }
        program_times.push_back(medians.at(program.name));
        peer_times.push_back(medians.at(peer.name));
        ratios.push_back(program_times.back() / peer_times.back());
    }
    return {true, median(program_times), median(peer_times), median(ratios)};
}

// The command that runs `path` with the file `input` as its standard input.
std::string fed_from(const std::string& input, const std::string& path)
{
    return quoted(own("stdin-from")) + " " + quoted(input) + " " + quoted(path);
}

std::vector<measured> scripted_cases()
{
    std::vector<measured> cases;
    cases.push_back({floor_name, own("bench-floor"), "", {}, 0, {}, {}, 0, 0});
    for (const support::script& s : support::all_scripts()) {
        measured m{s.program, program(s.program), support::input_of(s), {}, 0, {}, {}, 0, 0};
        for (const support::typed& line : s.lines) {
            m.lines.push_back(line.text);
        }
        if (!exists(m.path)) {
            failure(s.program + ": not built");
            continue;
        }
        cases.push_back(m);
        if (std::find(std::begin(peers), std::end(peers), s.program) != std::end(peers)) {
            measured peer = m;
            peer.name = "peer-" + s.program;
            peer.path = own(peer.name);
            bench::exit_code program_status = 0;
            bench::exit_code peer_status = 0;
            const std::string ours = bench::run_captured(m.path, m.input, program_status);
            const std::string theirs = bench::run_captured(peer.path, peer.input, peer_status);
            if (program_status != 0 || peer_status != 0 || ours != theirs) {
                failure(s.program + ": the program and its peer disagree on its script");
                continue;
            }
            // Timed right after its program: hyperfine runs one command's runs after another, and
            // so the pair meets the same load on the machine.
            cases.push_back(peer);
        }
    }
    return cases;
}

void time_all(std::vector<measured>& cases, const settings& how)
{
    std::vector<timed_command> commands;
    commands.reserve(cases.size());
    for (const measured& m : cases) {
        commands.push_back({m.name, fed_from(input_file(m.name, m.input), m.path)});
    }
    const std::map<std::string, double> medians = hyperfine(commands, how.warm_up, how.runs, own("start-up"));
    for (measured& m : cases) {
        const auto found = medians.find(m.name);
        m.milliseconds = found == medians.end() ? 0 : found->second;
    }
}

void trace_all(std::vector<measured>& cases, int runs)
{
    // Round after round of every program once: the shared pages that proportional memory divides
    // among processes change with what else runs on the machine, so a program and its peer are
    // measured side by side.
    for (int i = 0; i < runs; ++i) {
        for (measured& m : cases) {
            bench::traced_run got;
            std::string why;
            if (!bench::run_traced(m.path, m.lines, got, why)) {
                failure(m.name + ": " + why);
                return;
            }
            if (got.status != 0) {
                failure(m.name + ": exit status " + std::to_string(got.status) + " when typed line by line");
            }
            m.peaks.push_back(got.peak_kilobytes);
            m.pss.push_back(got.pss_kilobytes);
            m.waits = std::max(m.waits, got.waits);
            m.writes = std::max(m.writes, got.writes);
        }
    }
}

const measured* find(const std::vector<measured>& cases, const std::string& name)
{
    for (const measured& m : cases) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

bool is_peer(const measured& m)
{
    return m.name.starts_with("peer-");
}

void print_scripted(const std::vector<measured>& cases)
{
    const double floor_time = cases.front().milliseconds;
    std::printf("| program | wall ms | vs floor | peak KiB | Pss KiB | waits | writes | writes target |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---|\n");
    int missed = 0;
    int programs = 0;
    for (const measured& m : cases) {
        if (is_peer(m)) {
            continue;
        }
        const bool met = m.writes <= m.waits + 1;
        missed += met ? 0 : 1;
        programs += m.name == cases.front().name ? 0 : 1;
        std::printf("| %s | %.3f | %.2f | %ld | %ld | %d | %d | %s |\n", m.name.c_str(), m.milliseconds,
                    m.milliseconds / floor_time, mean(m.peaks), mean(m.pss), m.waits, m.writes,
                    met ? "met" : "missed");
    }
    std::printf("\n%d of %d programs made more writes than waits + 1.\n", missed, programs);
}

void print_peers(const std::vector<measured>& cases, const settings& how)
{
    std::printf(
        "| program | wall ms | peer ms | ratio | Pss KiB | peer Pss KiB | ratio | peak KiB | peer peak "
        "KiB | waits | writes | peer writes | targets |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const char* name : peers) {
        const measured* const m = find(cases, name);
        const measured* const peer = find(cases, std::string("peer-") + name);
        if (m == nullptr || peer == nullptr) {
            std::printf("| %s | not measured | | | | | | | | | | | |\n", name);
            continue;
        }
        const pair_timing t =
            time_pair({m->name, fed_from(input_file(m->name, m->input), m->path)},
                      {peer->name, fed_from(input_file(m->name, m->input), peer->path)}, how.pair_rounds,
                      how.pair_runs, how.quick ? 0 : 3, own("pair-" + m->name));
        if (!t.timed) {
            std::printf("| %s | not timed | | | | | | | | | | | |\n", name);
            continue;
        }
        const auto pss = static_cast<double>(mean(m->pss));
        const auto peer_pss = static_cast<double>(mean(peer->pss));
        std::string misses;
        if (t.ratio > time_target) {
            misses += " start-up";
        }
        if (pss / peer_pss > memory_target) {
            misses += " Pss";
        }
        if (m->writes > m->waits + 1) {
            misses += " writes";
        }
        std::printf("| %s | %.3f | %.3f | %.3f | %.0f | %.0f | %.3f | %ld | %ld | %d | %d | %d | %s |\n",
                    name, t.program_ms, t.peer_ms, t.ratio, pss, peer_pss, pss / peer_pss, mean(m->peaks),
                    mean(peer->peaks), m->waits, m->writes, peer->writes,
                    misses.empty() ? "met" : ("missed:" + misses).c_str());
    }
}

// sum-until-zero's input: `count` numbers, none of them 0, then the 0 that ends it.
std::string numbers_input(int count)
{
    std::string input;
    std::uint32_t state = 1254;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245U + 12345U;
        int number = static_cast<int>((state >> 8) % 199999U) - 99999;
        number = number == 0 ? 1 : number;
        input += std::to_string(number);
        input += '\n';
    }
    return input + "0\n";
}

// letter-counter's input: `count` cycles of a sentence and a letter, some letters with more
// typed after them, and the 0 that ends it.
std::string cycles_input(int count)
{
    const char* const sentences[] = {
        "bir iki uc", "Merhaba",  "the quick brown fox jumps over the lazy dog",
        "",           "10 20 30", "ekmek arasi kofte ve bir ayran lutfen, bir de salata olsun",
    };
    const char* const letters[] = {"i", "a", "M", "o", " ", "e", "ab", "k"};
    std::string input;
    for (int i = 1; i < count; ++i) {
        input += sentences[static_cast<std::size_t>(i) % std::size(sentences)];
        input += '\n';
        input += letters[static_cast<std::size_t>(i) % std::size(letters)];
        input += '\n';
    }
    return input + "son cumle 10 20 30\n0\n";
}

struct stream {
    const char* name;
    std::string what;
    std::string input;
};

void print_streaming(const settings& how)
{
    const stream streams[] = {
        {"sum-until-zero", std::to_string(how.numbers) + " numbers", numbers_input(how.numbers)},
        {"letter-counter", std::to_string(how.cycles) + " cycles", cycles_input(how.cycles)},
    };
    std::string ratios =
        "| program | input | program ms | peer ms | peer / program | target "
        "|\n|---|---|---:|---:|---:|---|\n";
    for (const stream& s : streams) {
        const std::string path = program(s.name);
        const std::string peer = own(std::string("peer-") + s.name);
        if (!exists(path)) {
            ratios += std::string("| ") + s.name + " | " + s.what + " | not built yet | | | |\n";
            continue;
        }
        bench::exit_code program_status = 0;
        bench::exit_code peer_status = 0;
        const std::string ours = bench::run_captured(path, s.input, program_status);
        const std::string theirs = bench::run_captured(peer, s.input, peer_status);
        if (program_status != 0 || peer_status != 0 || ours != theirs) {
            failure(std::string(s.name) + ": the program and its stdio peer disagree on the streamed input");
            continue;
        }
        const std::string input = input_file(std::string("stream-") + s.name, s.input);
        const pair_timing t =
            time_pair({s.name, fed_from(input, path)}, {std::string("peer-") + s.name, fed_from(input, peer)},
                      how.stream_rounds, 2, how.quick ? 0 : 1, own(std::string("stream-") + s.name));
        if (!t.timed) {
            continue;
        }
        const double program_time = t.program_ms;
        const double peer_time = t.peer_ms;
        const double ratio = 1 / t.ratio;
        char row[256];
        std::snprintf(row, sizeof row, "| %s | %s | %.1f | %.1f | %.2f | %s |\n", s.name, s.what.c_str(),
                      program_time, peer_time, ratio, ratio >= streaming_target ? "met" : "missed");
        ratios += row;
    }
    std::printf("%s", ratios.c_str());
}

std::string cpu_model()
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

bool parse(int argc, char** argv, settings& how)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            how = {true, how.streaming_only, 0, 3, 1, 2, 2, 2, 10'000, 1'000};
        } else if (argument == "--streaming") {
            how.streaming_only = true;
        } else if (argument == "--runs" && i + 1 < argc) {
            how.runs = std::max(2, std::atoi(argv[++i]));
        } else if (argument == "--traced-runs" && i + 1 < argc) {
            how.traced_runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench [--quick] [--streaming] [--runs N] [--traced-runs N]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    settings how;
    if (!parse(argc, argv, how)) {
        return 2;
    }
    if (std::string_view(HYPERFINE).empty()) {
        std::fprintf(stderr,
                     "bench: the wall times are taken with hyperfine, which was not found when "
                     "the build was configured (Debian: apt-get install hyperfine)\n");
        return 2;
    }
    utsname system{};
    ::uname(&system);
    std::printf("# Benchmark%s\n\n%s, Linux %s, %ld processors; built with %s.\n\n",
                how.quick ? " (quick)" : "", cpu_model().c_str(), system.release,
                ::sysconf(_SC_NPROCESSORS_ONLN), COMPILER);
    std::fflush(stdout);

    if (!how.streaming_only) {
        std::vector<measured> cases = scripted_cases();
        time_all(cases, how);
        trace_all(cases, how.traced_runs);
        std::printf(
            "## Start-up: hyperfine\n\nEach program on its script, read from a file, %d runs after %d to "
            "warm up; the times in milliseconds.\n\n",
            how.runs, how.warm_up);
        print_file(own("start-up.md"));
        std::printf(
            "\n## Scripted dialogues\n\nWall time is hyperfine's median from above; peak and proportional "
            "memory (Pss, at the first read of standard input) are the means of %d traced runs; waits "
            "and writes come from the script typed line by line.\n\n",
            how.traced_runs);
        print_scripted(cases);
        std::printf(
            "\n## Against plain C\n\nEach program beside its peer, the same dialogue written with printf, "
            "scanf and fgets. The wall times are hyperfine's, taken anew for the pair: %d rounds of "
            "%d runs of the two, the two in turn first; the times are the medians of the rounds' "
            "medians, the time ratio the median of the rounds' ratios. Memory and writes come from the "
            "traced runs above. The ratios are the program's over the peer's.\n\n",
            how.pair_rounds, how.pair_runs);
        print_peers(cases, how);
    }

    std::printf(
        "\n## Streaming\n\nThe long input read from a file; hyperfine times the program and its peer in %d "
        "rounds of two runs each after one to warm up, the two in turn first; the times are the "
        "medians of the rounds' medians, the ratio the median of the rounds' ratios.\n\n",
        how.stream_rounds);
    std::fflush(stdout);
    print_streaming(how);
    std::fflush(stdout);
    return failed ? 1 : 0;
}
