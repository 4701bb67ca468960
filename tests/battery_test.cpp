// The bad-input battery. Every program, driven by its valid script, meets the end of input after
// each line, words and numbers beyond 32 bits where it reads numbers, overlong text, zero bytes
// and invalid UTF-8 where it reads text, and an output that cannot be written. Every run must end
// by itself, unkilled, with status 0 or 1, bounded output and its diagnostics on standard error
// only; where the project's rules name an outcome (support/handling.hpp), that outcome is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/handling.hpp"
#include "support/run.hpp"
#include "support/scripts.hpp"

namespace {

using namespace support;

enum class input_class {
    valid,
    end_of_input,
    word_for_number,
    number_out_of_range,
    long_text,
    huge_line,
    zero_byte,
    invalid_utf8,
    output_full,
    output_closed,
};

const char* name_of(input_class c)
{
    switch (c) {
    case input_class::valid:
        return "valid_script";
    case input_class::end_of_input:
        return "end_of_input";
    case input_class::word_for_number:
        return "word_for_number";
    case input_class::number_out_of_range:
        return "number_out_of_range";
    case input_class::long_text:
        return "long_text";
    case input_class::huge_line:
        return "huge_line";
    case input_class::zero_byte:
        return "zero_byte";
    case input_class::invalid_utf8:
        return "invalid_utf8";
    case input_class::output_full:
        return "output_full";
    case input_class::output_closed:
        return "output_closed";
    }
    return "?";
}

// What standard output must be, compared with the valid script's.
enum class output_is {
    anything,      // only bounded
    prefix,        // what the valid run wrote up to where this run stopped: no made-up result
    same,          // all of it
    prompt_again,  // all of it, with one prompt written twice
};

struct variant {
    std::string what;  // for the failure message
    std::string input;
    int status = -1;                         // -1: 0 or 1
    std::optional<std::string> error = {};   // a regular expression for all of standard error
    output_is output = output_is::anything;  // checked only for a program whose runs repeat
    std::size_t prompt_at = 0;               // for prompt_again: which prompt, from 0
    output_to target = output_to::pipe;
};

bool is_number(reads r)
{
    return r == reads::number || r == reads::real;
}

bool is_text(reads r)
{
    return r == reads::word || r == reads::line;
}

// The blank-separated tokens of a line, as [start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> tokens_of(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> tokens;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t stop = std::min(text.find_first_of(" \t", at), text.size());
        tokens.emplace_back(at, stop);
        at = stop;
    }
    return tokens;
}

std::string with_token(const std::string& text, std::size_t token, const std::string& replacement)
{
    const auto [start, stop] = tokens_of(text).at(token);
    return text.substr(0, start) + replacement + text.substr(stop);
}

// The script's input with line `k` typed as `text` instead.
std::string typed_with(const script& s, std::size_t k, const std::string& text)
{
    script changed = s;
    changed.lines[k].text = text;
    return input_of(changed);
}

// The script's input with `text` typed as an extra line before line `k`.
std::string typed_before(const script& s, std::size_t k, const std::string& text)
{
    script changed = s;
    changed.lines.insert(changed.lines.begin() + static_cast<std::ptrdiff_t>(k), {s.lines[k].as, text});
    return input_of(changed);
}

std::string typed_up_to(const script& s, std::size_t k)
{
    script cut = s;
    cut.lines.resize(k);
    return input_of(cut);
}

std::string diagnostic(const script& s, const std::string& message)
{
    return s.program + ": " + message + "\n";
}

// A sentence cut to `size` characters, for a line read: words, blanks and a full stop.
std::string long_line(std::size_t size)
{
    std::string text;
    while (text.size() < size) {
        text += "Ali ata bak. ";
    }
    text.resize(size);
    return text;
}

// `text` as a rejected number's message quotes it, as a regular expression: in quotes, cut after
// 20 characters.
std::string quoted(const std::string& text)
{
    std::string shown = "\"" + text.substr(0, 20) + "\"" + (text.size() > 20 ? "..." : "");
    return std::regex_replace(shown, std::regex(R"([.+\-\\^$*?()\[\]{}|])"), R"(\$&)");
}

// A bad number typed at line `k`: where the program asks again it is an extra line before the
// valid one; elsewhere it stands for token `token` of the line and ends the program.
variant bad_number_at(const script& s, std::size_t k, std::size_t token, const std::string& text,
                      bad_number how, const std::string& message)
{
    const std::string shown =
        text.size() > 40 ? std::to_string(text.size()) + " characters" : "'" + text + "'";
    const std::string where = " at line " + std::to_string(k + 1);
    const std::string error = diagnostic(s, message + ": " + quoted(text));
    switch (how) {
    case bad_number::asks_again:
        return {.what = shown + " before line " + std::to_string(k + 1),
                .input = typed_before(s, k, text),
                .status = 0,
                .error = error,
                .output = output_is::prompt_again,
                .prompt_at = k};
    case bad_number::read_as_text:
        return {.what = shown + where, .input = typed_with(s, k, text)};
    case bad_number::fails:
        break;
    }
    return {.what = shown + " as number " + std::to_string(token + 1) + where,
            .input = typed_with(s, k, with_token(s.lines[k].text, token, text)),
            .status = 1,
            .error = error,
            .output = output_is::prefix};
}

// Overlong text at line `k`: a word for a word read, a sentence for a line read. It is cut with
// a warning, or quietly where the program's text says so, and the program goes on.
variant long_text_at(const script& s, const handling& h, std::size_t k, std::size_t size)
{
    const typed& line = s.lines[k];
    const std::string what = std::to_string(size) + " characters at line " + std::to_string(k + 1);
    if (line.as == reads::word) {
        return {.what = what,
                .input = typed_with(s, k, with_token(line.text, 0, std::string(size, 'x'))),
                .status = 0,
                .error = h.warns_when_cut ? diagnostic(s, "word too long, cut to [0-9]+ characters") : ""};
    }
    if (line.as == reads::line) {
        return {.what = what,
                .input = typed_with(s, k, long_line(size)),
                .status = 0,
                .error = h.warns_when_cut ? diagnostic(s, "line too long, cut to [0-9]+ characters") : ""};
    }
    return {.what = what, .input = typed_with(s, k, long_line(size))};
}

// The first token of line `k` with some of its characters replaced by `bytes` (from `at` on), as
// many characters as `bytes` will be once decoded. A text read takes it as it takes any text.
variant replaced_at(const script& s, std::size_t k, std::size_t at, const std::string& bytes,
                    std::size_t characters, const std::string& what)
{
    const std::string& text = s.lines[k].text;
    const auto tokens = tokens_of(text);
    std::string changed = bytes;
    if (!tokens.empty()) {
        std::string token = text.substr(tokens[0].first, tokens[0].second - tokens[0].first);
        token.replace(std::min(at, token.size()), characters, bytes);
        changed = with_token(text, 0, token);
    }
    variant v{.what = what + " at line " + std::to_string(k + 1), .input = typed_with(s, k, changed)};
    if (is_text(s.lines[k].as)) {
        v.status = 0;
        v.error = "";
    }
    return v;
}

std::vector<variant> variants_of(const script& s, input_class c)
{
    const handling& h = handling_of(s.program);
    const std::size_t n = s.lines.size();
    std::vector<variant> all;
    switch (c) {
    case input_class::valid:
        all.push_back({.what = "the valid script",
                       .input = input_of(s),
                       .status = 0,
                       .error = "",
                       .output = output_is::same});
        break;
    case input_class::end_of_input:
        for (std::size_t k = 0; k < n; ++k) {
            variant v{.what = "end of input after " + std::to_string(k) + " lines",
                      .input = typed_up_to(s, k)};
            const bool only_waits_left =
                std::all_of(s.lines.begin() + static_cast<std::ptrdiff_t>(k), s.lines.end(),
                            [](const typed& t) { return t.as == reads::key; });
            if (only_waits_left) {
                v.status = 0;  // the end of input satisfies a final wait
                v.error = "";
                v.output = output_is::same;
            } else if (h.end == at_end::ends_quietly) {
                v.status = 0;
                v.error = "";
                v.output = output_is::prefix;
            } else {
                v.status = 1;
                v.error = diagnostic(s, "unexpected end of input");
                v.output = output_is::prefix;
            }
            all.push_back(v);
        }
        break;
    case input_class::word_for_number:
        for (std::size_t k = 0; k < n; ++k) {
            if (!is_number(s.lines[k].as)) {
                continue;
            }
            const std::size_t count =
                h.not_a_number == bad_number::fails ? tokens_of(s.lines[k].text).size() : 1;
            for (std::size_t t = 0; t < count; ++t) {
                all.push_back(bad_number_at(s, k, t, "abc", h.not_a_number, "not a number"));
            }
            // Letters right after the digits stay for the next read, whatever that makes of them.
            all.push_back({.what = "letters after the number at line " + std::to_string(k + 1),
                           .input = typed_with(s, k, with_token(s.lines[k].text, 0, "7abc"))});
        }
        break;
    case input_class::number_out_of_range:
        for (std::size_t k = 0; k < n; ++k) {
            if (!is_number(s.lines[k].as)) {
                continue;
            }
            const std::vector<std::string> outside =
                s.lines[k].as == reads::number
                    ? std::vector<std::string>{"2147483648", "-2147483649", "99999999999999999999",
                                               "1" + std::string(10000, '0')}
                    : std::vector<std::string>{"3.5e38", "-3.5e38", "1e400", "1" + std::string(10000, '0')};
            const std::size_t count =
                h.out_of_range == bad_number::fails ? tokens_of(s.lines[k].text).size() : 1;
            for (const std::string& number : outside) {
                for (std::size_t t = 0; t < count; ++t) {
                    all.push_back(bad_number_at(s, k, t, number, h.out_of_range, "number out of range"));
                }
            }
        }
        break;
    case input_class::long_text:
    case input_class::huge_line: {
        const std::size_t size = c == input_class::long_text ? 10000 : 1 << 20;
        for (std::size_t k = 0; k < n; ++k) {
            const reads as = s.lines[k].as;
            if (is_text(as) || as == reads::character) {
                all.push_back(long_text_at(s, h, k, size));
            } else if (is_number(as) && c == input_class::huge_line) {
                all.push_back(
                    bad_number_at(s, k, 0, std::string(size, '9'), h.out_of_range, "number out of range"));
                all.push_back(bad_number_at(s, k, 0, std::string(size, 'x'), h.not_a_number, "not a number"));
            }
        }
        break;
    }
    case input_class::zero_byte:
        for (std::size_t k = 0; k < n; ++k) {
            if (s.lines[k].as == reads::key) {
                continue;
            }
            const std::string zero(1, '\0');
            all.push_back(replaced_at(s, k, 0, zero, 1, "a zero byte first"));
            const auto tokens = tokens_of(s.lines[k].text);
            if (!tokens.empty() && tokens[0].second - tokens[0].first >= 2) {
                all.push_back(replaced_at(s, k, (tokens[0].second - tokens[0].first) / 2, zero, 1,
                                          "a zero byte inside"));
            }
        }
        break;
    case input_class::invalid_utf8:
        for (std::size_t k = 0; k < n; ++k) {
            if (s.lines[k].as == reads::key) {
                continue;
            }
            // A byte that never starts UTF-8, a lead byte with nothing after it, and the first two
            // bytes of a three-byte sequence cut short: each is taken as the Windows-1254 byte.
            all.push_back(replaced_at(s, k, 0, "\xff", 1, "a stray byte"));
            all.push_back(replaced_at(s, k, 0, "\xc3", 1, "a lone lead byte"));
            const auto tokens = tokens_of(s.lines[k].text);
            if (!tokens.empty() && tokens[0].second - tokens[0].first >= 2) {
                all.push_back(replaced_at(s, k, 0, "\xe2\x82", 2, "a sequence cut short"));
            }
        }
        break;
    case input_class::output_full:
    case input_class::output_closed:
        all.push_back({.what = "the valid script, output unwritable",
                       .input = input_of(s),
                       .status = 1,
                       .error = diagnostic(s, "write error: [^\n]*"),
                       .target = c == input_class::output_full ? output_to::full_device : output_to::closed});
        break;
    }
    return all;
}

// `valid` with the `index`-th occurrence of `prompt` written twice, or "" if it has fewer.
std::string with_prompt_again(const std::string& valid, const std::string& prompt, std::size_t index)
{
    std::size_t at = valid.find(prompt);
    for (std::size_t i = 0; i < index && at != std::string::npos; ++i) {
        at = valid.find(prompt, at + prompt.size());
    }
    if (prompt.empty() || at == std::string::npos) {
        return "";
    }
    return valid.substr(0, at) + prompt + valid.substr(at);
}

// Standard error holds only whole lines "<program>: <message>".
bool only_diagnostics(const std::string& err, const std::string& program)
{
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(program + ": ", 0) != 0) {
            return false;
        }
    }
    return err.empty() || err.back() == '\n';
}

void check(const script& s, const outcome& valid, const variant& v)
{
    SCOPED_TRACE(v.what);
    const outcome got = run(s.program, v.input, {.timeout = 5s, .output = v.target});
    ASSERT_FALSE(got.timed_out) << "did not end by itself";
    ASSERT_EQ(got.signal, 0) << "ended by a signal";
    EXPECT_TRUE(got.status == 0 || got.status == 1) << "status " << got.status;
    ASSERT_LE(got.out.size(), valid.out.size() * 2 + 65536) << "runaway output";
    ASSERT_LE(got.err.size(), 4096U) << "runaway diagnostics";
    EXPECT_TRUE(only_diagnostics(got.err, s.program)) << got.err;
    EXPECT_EQ(got.out.find(s.program + ": "), std::string::npos) << "a diagnostic on standard output";
    if (got.status == 1) {
        EXPECT_FALSE(got.err.empty()) << "status 1 without a word why";
    }
    if (v.status >= 0) {
        EXPECT_EQ(got.status, v.status) << got.err;
    }
    if (v.error) {
        EXPECT_TRUE(std::regex_match(got.err, std::regex(*v.error))) << "standard error: " << got.err;
    }
    if (!handling_of(s.program).repeatable) {
        return;
    }
    switch (v.output) {
    case output_is::anything:
        break;
    case output_is::prefix:
        EXPECT_TRUE(valid.out.starts_with(got.out)) << "not a prefix of the valid run's output:\n" << got.out;
        break;
    case output_is::same:
        EXPECT_EQ(got.out, valid.out);
        break;
    case output_is::prompt_again:
        EXPECT_EQ(got.out, with_prompt_again(valid.out, handling_of(s.program).prompt, v.prompt_at));
        break;
    }
}

struct battery_case {
    script s;
    input_class what;
};

void PrintTo(const battery_case& c, std::ostream* out)
{
    *out << c.s.program << " / " << name_of(c.what);
}

// Whether the class has anything to vary in the script: without building the variants, which
// hold megabytes.
bool applies(const script& s, input_class c)
{
    const auto any = [&](bool (*kind)(reads)) {
        return std::any_of(s.lines.begin(), s.lines.end(), [&](const typed& t) { return kind(t.as); });
    };
    switch (c) {
    case input_class::end_of_input:
        return !s.lines.empty();
    case input_class::word_for_number:
    case input_class::number_out_of_range:
        return any(is_number);
    case input_class::long_text:
        return any([](reads r) { return is_text(r) || r == reads::character; });
    case input_class::huge_line:
    case input_class::zero_byte:
    case input_class::invalid_utf8:
        return any([](reads r) { return r != reads::key; });
    case input_class::valid:
    case input_class::output_full:
    case input_class::output_closed:
        break;
    }
    return true;
}

std::vector<battery_case> all_cases()
{
    std::vector<battery_case> cases;
    for (const script& s : all_scripts()) {
        for (int c = 0; c <= static_cast<int>(input_class::output_closed); ++c) {
            if (applies(s, static_cast<input_class>(c))) {
                cases.push_back({s, static_cast<input_class>(c)});
            }
        }
    }
    return cases;
}

std::string case_name(const testing::TestParamInfo<battery_case>& info)
{
    std::string name = info.param.s.program + "_" + name_of(info.param.what);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class Battery : public testing::TestWithParam<battery_case> {};

TEST_P(Battery, EveryRunEndsAsTheRulesSay)
{
    const script& s = GetParam().s;
    const outcome valid = run(s.program, input_of(s));
    ASSERT_TRUE(valid.exited(0)) << "the valid script itself fails: " << valid.err;
    for (const variant& v : variants_of(s, GetParam().what)) {
        check(s, valid, v);
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Battery, testing::ValuesIn(all_cases()), case_name);

script script_of(const std::string& program)
{
    for (const script& s : all_scripts()) {
        if (s.program == program) {
            return s;
        }
    }
    ADD_FAILURE() << program << " has no script";
    return {program, {}};
}

struct read_error_case {
    std::string program;
    std::string kind;  // what it reads, for the test's name
};

void PrintTo(const read_error_case& c, std::ostream* out)
{
    *out << c.program;
}

class ReadError : public testing::TestWithParam<read_error_case> {};

// A read that fails is no end of input: also a program that ends quietly at the end of its input,
// or whose only read is its final one, says why and ends with status 1, after the output that
// comes before its first read.
TEST_P(ReadError, IsReportedAndEndsTheProgram)
{
    const std::string& program = GetParam().program;
    const outcome valid = run(program, input_of(script_of(program)));
    const struct {
        input_from input;
        std::string reason;
    } sources[] = {{input_from::directory, "Is a directory"}, {input_from::closed, "Bad file descriptor"}};
    const std::string said = program + ": cannot read input: ";
    for (const auto& source : sources) {
        SCOPED_TRACE(source.reason);
        const outcome got = run(program, "", {.timeout = 5s, .input = source.input});
        EXPECT_TRUE(got.exited(1)) << "status " << got.status << ", signal " << got.signal;
        const std::string reason = windows_programs() ? "[^\n]+\n" : source.reason + "\n";
        EXPECT_TRUE(std::regex_match(got.err, std::regex(said + reason))) << got.err;
        EXPECT_TRUE(valid.out.starts_with(got.out)) << got.out;
    }
}

const read_error_case read_error_cases[] = {
    {"digit-counter", "numbers"},
    {"text-length", "a_line"},
    {"sum-until-zero", "numbers_until_the_end"},
    {"letter-counter", "lines_until_the_end"},
    {"array-min-max", "only_a_final_character"},
};

INSTANTIATE_TEST_SUITE_P(ProgramsOfEachKind, ReadError, testing::ValuesIn(read_error_cases),
                         [](const auto& info) { return info.param.kind; });

// Single runs whose whole outcome is known: inputs that once went wrong in one program or another.
struct row_case {
    std::string name;
    std::string program;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const row_case& c, std::ostream* out)
{
    *out << c.name;
}

class Rows : public testing::TestWithParam<row_case> {};

TEST_P(Rows, EndAsExpected)
{
    const row_case& c = GetParam();
    const outcome got = run(c.program, c.input);
    EXPECT_EQ(got.out, c.out);
    EXPECT_EQ(got.err, c.err);
    EXPECT_TRUE(got.exited(c.status)) << "status " << got.status << ", signal " << got.signal;
}

std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all.append(text);
    }
    return all;
}

const row_case rows[] = {
    // The input ends inside the line: it is the whole line, read without a warning.
    {"line_without_line_break", "text-length", "x", "Enter a text:Length ofx\n : 1", "", 0},
    {"empty_input", "two-operand-calculator", "",
     "\nEnter a algebraic operation:", "two-operand-calculator: unexpected end of input\n", 1},
    // Cut after 20 characters of three bytes each.
    {"rejected_number_of_25_euro_signs", "five-number-sum", repeated("\xe2\x82\xac", 25),
     "1.sayi = ", "five-number-sum: not a number: \"" + repeated("\xe2\x82\xac", 20) + "\"...\n", 1},
    // A decimal comma: 55 is read, as "%f" does, and the rest is pointed out.
    {"decimal_comma", "grade-card", "alpha beta\nMathematics\n123\n55,5\n",
     "Enter your name and surname:\nEnter your name of lesson:Enter your number of school:\n"
     "Enter your grade of your vise\nEnter your grade of your final",
     "grade-card: not a number: \",5\" (decimals are written with a point)\n", 1},
};

INSTANTIATE_TEST_SUITE_P(Programs, Rows, testing::ValuesIn(rows),
                         [](const auto& info) { return info.param.name; });

// The battery covers a program only through its script: every built program must have one, and
// every script must belong to a built program.
TEST(Battery, EveryBuiltProgramHasAScript)
{
    std::map<std::string, std::string> group_of;  // each built program's folder: records, text, ...
    std::istringstream folders(BUILT_PROGRAMS);
    for (std::string folder; std::getline(folders, folder, ',');) {
        const std::size_t slash = folder.find('/');
        group_of[folder.substr(slash + 1)] = folder.substr(0, slash);
    }
    std::set<std::string> scripted;
    for (const script& s : all_scripts()) {
        EXPECT_TRUE(scripted.insert(s.program).second) << s.program << " has two scripts";
        EXPECT_TRUE(group_of.contains(s.program)) << s.program << " has a script but is not built";
    }
    for (const auto& [program, group] : group_of) {
        EXPECT_TRUE(scripted.contains(program))
            << program << " has no script: add one, a complete run of it, to the list in "
            << "tests/support/scripts_" << group << ".cpp";
    }
}

}  // namespace
