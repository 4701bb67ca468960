/*
 * Turns finished row results into coloured text, JUnit XML or JSON, each written to a stream the
 * caller passes in. The text path goes from write_text through write_row for each row, which
 * prints what was typed and both screens only when the row failed, and ends with write_counts.
 * Text and JSON share count_groups for their totals, while XML and JSON use decides to keep rows
 * that don't count from failing the whole. Text and XML pass typed lines and screens through
 * shown, so a program's control bytes can't act on the reader's terminal or break the markup.
 * Nothing is kept between calls, and the results are only read.
 */
#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "screens.hpp"
#include "translate.hpp"

namespace console_exercises {
namespace {

// A typed line longer than this is shown shortened, with its length.
constexpr std::size_t longest_shown = 80;
// Lines of a screen shown before the first difference.
constexpr std::size_t context_lines = 8;

// The result is always four characters, such as \x1B for the byte 27, so with the terminating null
// it fits the buffer.
std::string hex(unsigned char c)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
}

// The length in bytes of the UTF-8 character that starts at `i`, or 0 when no well-formed sequence
// starts there; `i` must lie inside `text`. shown relies on the 0 to fall back to escaping a
// single byte.
std::size_t utf8_length(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes follow the
    // 110xxxxx form. A continuation byte such as 0xA9 matches none of the forms and gives 0.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below from reading past the end.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// Splits at each line break and keeps what follows the last one, even when it is empty: "a\nb\n"
// gives "a", "b" and "", and an empty text gives one empty line. write_screen drops that last
// empty entry itself.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) {
            return lines;
        }
        at = end + 1;
    }
}

// Wraps text in a terminal colour sequence and the reset after it, or returns it unchanged when
// colour is off, so callers need no branches of their own. `code` is the sequence's parameter,
// such as "1;31" for bold red.
struct paint {
    bool on;
    std::string operator()(const char* code, const std::string& text) const
    {
        return on ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
    }
};

// What was typed, a line each: a long line shortened with its length, a key and the end of input
// by name.
std::string typed_line(const step& s)
{
    if (s.what == step::kind::key) {
        return translated("(a key)");
    }
    if (s.what == step::kind::end_of_input) {
        return translated("(Ctrl-D: the end of input)");
    }
    // The Enter is cut off before the line is measured and shown, since shown would otherwise
    // print it as \n. Its absence is what gets a note: "12\n" appears as 12, while "12" appears as
    // 12 with the remark after it.
    const bool enter = s.text.ends_with('\n');
    const std::string line = enter ? s.text.substr(0, s.text.size() - 1) : s.text;
    // A line of 81 bytes or more keeps its first 40 and last 10 around the dots, followed by its
    // full size. The size is counted before escaping, so it can differ from the width of what is
    // printed.
    std::string text = line.size() > longest_shown
                           ? shown(line.substr(0, 40), false) + "..." +
                                 shown(line.substr(line.size() - 10), false) +
                                 filled(translated("  ({1} characters)"), {std::to_string(line.size())})
                           : shown(line, false);
    return enter ? text : text + translated("  (without Enter)");
}

// Lists every step of the row, including those the run never reached: steps from index
// `typed_count` on are marked as not typed, so the reader sees where the dialogue stopped.
void write_typed(std::ostream& out, const row_result& r)
{
    out << "    " << translated("typed:") << "\n";
    if (r.typed.empty()) {
        out << "      " << translated("(nothing)") << "\n";
    }
    for (std::size_t i = 0; i < r.typed.size(); ++i) {
        out << "      | " << typed_line(r.typed[i])
            << (i < r.typed_count ? "" : translated("   (not typed: the program no longer waited for it)"))
            << '\n';
    }
}

// One typed_line for each step, without the marks for steps that were not reached. The XML and
// JSON forms use it, so long lines are shortened there too.
std::string typed_text(const std::vector<step>& typed)
{
    std::string text;
    for (const step& s : typed) {
        text += typed_line(s) + "\n";
    }
    return text;
}

// The screen's lines up to a few past the difference, the first differing line marked below.
void write_screen(std::ostream& out, const char* title, const std::string& screen, std::size_t difference,
                  const paint& p)
{
    out << "    " << title << ":\n";
    std::vector<std::string> lines = lines_of(screen);
    // A final line break leaves an empty entry at the end of `lines`, which is no line of the
    // screen. It is dropped here, and the flag is kept so that the last line is not reported as
    // lacking its break.
    const bool ends_with_break = screen.ends_with('\n');
    if (ends_with_break) {
        lines.pop_back();
    }
    // Without a difference this stays one past the last line, so the end of the screen is printed
    // and no line gets a mark.
    std::size_t line_of_difference = lines.size();
    std::size_t column = 0;
    if (difference != std::string::npos) {
        const std::string before = screen.substr(0, std::min(difference, screen.size()));
        line_of_difference = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t line_start = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
        // Measured on the escaped text, because that is what is printed: a control byte before the
        // difference takes four columns there, not one.
        column = shown(before.substr(line_start), false).size();
    }
    const std::size_t first = line_of_difference > context_lines ? line_of_difference - context_lines : 0;
    const std::size_t last = std::min(lines.size(), line_of_difference + 3);
    if (first > 0) {
        out << "      " << filled(translated("({1} lines before)"), {std::to_string(first)}) << "\n";
    }
    for (std::size_t i = first; i < last; ++i) {
        // Only the last line of a screen can lack its break, and the missing break may itself be
        // the difference, so it is spelled out.
        const bool ends_line = i + 1 < lines.size() || ends_with_break;
        out << "      | " << shown(lines[i], false)
            << (ends_line ? "" : p("2", translated("   (no line break at the end)"))) << '\n';
        // The eight spaces match the width of the margin printed before the line, so the caret
        // stands under the differing character.
        if (i == line_of_difference) {
            out << "        " << std::string(column, ' ') << p("1;31", translated("^ first difference"))
                << '\n';
        }
    }
    if (last < lines.size()) {
        out << "      " << filled(translated("({1} lines after)"), {std::to_string(lines.size() - last)})
            << "\n";
    } else if (difference != std::string::npos && line_of_difference >= lines.size()) {
        out << "        " << p("1;31", translated("^ first difference: the screen ends here")) << '\n';
    }
}

// Text for XML: its control characters made visible (XML cannot hold them), then escaped.
std::string xml(std::string_view text)
{
    return markup_escaped(shown(text));
}

// ` name="value"`, the value escaped.
std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + xml(value) + "\"";
}

// The body of a failed row in the XML: hints first, then the typed steps and both screens in full,
// not the excerpt write_screen prints. It is plain text, and the caller must pass it through xml.
std::string failure_text(const row_result& r)
{
    std::string text;
    for (const std::string& hint : r.hints) {
        text += "hint: " + hint + "\n";
    }
    text += "typed:\n" + typed_text(r.typed) + "\nexpected screen:\n" + r.expected + "\nactual screen:\n" +
            r.actual + "\n";
    return text;
}

// The rows of each group that has any, and how many of them passed, in the groups' order.
struct group_count {
    std::string group;
    std::size_t rows = 0;
    std::size_t passed = 0;
};

// Goes by the names in `groups`, not by those found in the results, which fixes the order. A
// result whose group is not among them is counted nowhere, and a group without rows is left out.
std::vector<group_count> count_groups(const std::vector<row_result>& results)
{
    std::vector<group_count> counts;
    for (const std::string& group : groups) {
        group_count g{group};
        for (const row_result& r : results) {
            g.rows += r.group == group ? 1 : 0;
            g.passed += r.group == group && r.passed ? 1 : 0;
        }
        if (g.rows > 0) {
            counts.push_back(g);
        }
    }
    return counts;
}

}  // namespace

// Walks the text one character at a time: well-formed UTF-8 is copied whole, anything else is
// escaped one byte at a time, so reading picks up again at the next good character after a bad
// byte. A tab becomes \x09, and a backslash in the text is copied as it is.
std::string shown(std::string_view text, bool keep_breaks)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += keep_breaks ? "\n" : "\\n";
            ++i;
        } else if (const std::size_t length = utf8_length(text, i); c < 0x20 || c == 0x7F || length == 0) {
            out += hex(c);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The parameter hides the enum of the same name, hence the qualified names. A name that
// group_named does not know decides nothing, even with `strict`.
bool decides(const std::string& group, bool strict)
{
    const std::optional<console_exercises::group> g = group_named(group);
    return g && console_exercises::decides(*g, strict);
}

bool decides(const row_result& r, bool strict)
{
    return decides(r.group, strict);
}

// `width` is the widest group name the caller expects. With 9, "turkish" is followed by four
// spaces, and a name wider than that still gets two.
void write_row(std::ostream& out, const row_result& r, std::size_t width, bool colour)
{
    const paint p{colour};
    out << (r.passed ? p("32", translated("passed")) : p("1;31", translated("FAILED"))) << "  " << r.group
        << std::string(width > r.group.size() ? width - r.group.size() + 2 : 2, ' ') << r.name << ": "
        << r.tries << '\n';
    if (r.passed) {
        return;
    }
    write_typed(out, r);
    write_screen(out, translated("expected screen"), r.expected, r.first_difference, p);
    write_screen(out, translated("the program's screen"), r.actual, r.first_difference, p);
    // A status of -1 means the program did not exit by itself, so there is no exit status to
    // compare or print.
    if (r.end.status >= 0 && r.end.status != r.expected_status) {
        out << "    "
            << filled(translated("exit status: {1} (expected {2})"),
                      {std::to_string(r.end.status), std::to_string(r.expected_status)})
            << "\n";
    }
    for (const std::string& hint : r.hints) {
        out << "    " << p("33", translated("hint: ")) << hint << '\n';
    }
}

void write_counts(std::ostream& out, const std::vector<row_result>& results)
{
    for (const group_count& g : count_groups(results)) {
        out << filled(translated("{1}: {2} of {3} passed"),
                      {g.group, std::to_string(g.passed), std::to_string(g.rows)})
            << "\n";
    }
}

void write_text(std::ostream& out, const std::vector<row_result>& results, bool colour)
{
    // The groups in a column as wide as the widest, so that the rows' names line up.
    std::size_t width = 0;
    for (const row_result& r : results) {
        width = std::max(width, r.group.size());
    }
    for (const row_result& r : results) {
        write_row(out, r, width, colour);
    }
    write_counts(out, results);
}

// Each row becomes one testcase, and one that does not decide is skipped whether it passed or not.
// Failures and skipped rows therefore never overlap: five rows with one deciding failure and one
// failure that does not decide give tests 5, failures 1, skipped 1. The outer and inner elements
// carry the same counts because there is a single suite.
void write_junit(std::ostream& out, const std::string& program, const std::vector<row_result>& results,
                 bool strict)
{
    // A row that does not decide is skipped, as CI counts it: its result is in the message, and a
    // failure's screens in the text, but it fails nothing.
    const auto failures = std::count_if(results.begin(), results.end(),
                                        [strict](const auto& r) { return !r.passed && decides(r, strict); });
    const auto skipped = std::count_if(results.begin(), results.end(),
                                       [strict](const auto& r) { return !decides(r, strict); });
    const std::string counts = attribute("tests", std::to_string(results.size())) +
                               attribute("failures", std::to_string(failures)) +
                               attribute("skipped", std::to_string(skipped));
    out << R"(<?xml version="1.0" encoding="UTF-8"?>)" << '\n'
        << "<testsuites" << attribute("name", "console-exercises") << counts << ">\n"
        << "  <testsuite" << attribute("name", program) << counts << ">\n";
    for (const row_result& r : results) {
        out << "    <testcase" << attribute("classname", program + "." + r.group) << attribute("name", r.name)
            << ">";
        // The message attribute needs some text even when no hint was found for the row.
        const std::string first_hint = r.hints.empty() ? "the screens differ" : r.hints.front();
        if (!decides(r, strict)) {
            const std::string message = "the group " + r.group + " does not decide: " +
                                        (r.passed ? std::string("passed") : "failed, " + first_hint);
            out << "\n      <skipped" << attribute("message", message) << ">"
                << (r.passed ? "" : xml(failure_text(r))) << "</skipped>\n    ";
        } else if (!r.passed) {
            out << "\n      <failure" << attribute("message", first_hint) << ">" << xml(failure_text(r))
                << "</failure>\n    ";
        }
        out << "</testcase>\n";
    }
    out << "  </testsuite>\n</testsuites>\n";
}

// The screens go in unescaped by shown, so a tool gets the text itself, whereas the typed steps
// are in the reader's form of typed_text. Any change to a field's meaning must raise
// json_schema_version.
void write_json(std::ostream& out, const std::string& program, const std::vector<row_result>& results,
                bool strict, const std::vector<std::string>& notes)
{
    using json = nlohmann::json;
    json doc;
    doc["schema_version"] = json_schema_version;
    doc["program"] = program;
    doc["notes"] = notes;
    // Only deciding rows can make this false, so a failed row that does not decide leaves it true,
    // as does an empty list of results.
    doc["passed"] = std::all_of(results.begin(), results.end(),
                                [strict](const row_result& r) { return r.passed || !decides(r, strict); });
    // Set explicitly so that a run without rows writes an empty object, not null; the same holds
    // for the array of rows below.
    doc["groups"] = json::object();
    for (const group_count& g : count_groups(results)) {
        doc["groups"][g.group] = {
            {"rows", g.rows}, {"passed", g.passed}, {"decides", decides(g.group, strict)}};
    }
    doc["rows"] = json::array();
    for (const row_result& r : results) {
        json row = {{"name", r.name},
                    {"group", r.group},
                    {"tries", r.tries},
                    {"passed", r.passed},
                    {"decides", decides(r, strict)},
                    {"typed", typed_text(r.typed)},
                    {"expected", r.expected},
                    {"actual", r.actual},
                    {"hints", r.hints},
                    {"status", r.end.status},
                    {"expected_status", r.expected_status},
                    {"signal", r.end.signal},
                    {"timed_out", r.end.timed_out},
                    {"still_waiting", r.end.still_waiting}};
        // Without a difference the value is npos, which would come out as a huge number, so null
        // is written in its place.
        row["first_difference"] =
            r.first_difference == std::string::npos ? json(nullptr) : json(r.first_difference);
        doc["rows"].push_back(row);
    }
    // A program may print bytes that are not UTF-8, on which dump throws by default. The replace
    // handler writes a replacement character for them, so the report still comes out.
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace console_exercises
