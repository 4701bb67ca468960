// The class report's three forms: see class_report.hpp.
#include "class_report.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "screens.hpp"

namespace class_report {
namespace {

using console_exercises::markup_escaped;

// Appends each part in turn: one growing string rather than a chain of temporaries.
template <typename... Parts>
void append(std::string& out, const Parts&... parts)
{
    (out.append(std::string_view(parts)), ...);
}

const char* mark(verdict v)
{
    switch (v) {
    case verdict::passed:
        return "✓";
    case verdict::failed:
        return "✗";
    case verdict::not_run:
        break;
    }
    return "–";
}

const char* word(verdict v)
{
    switch (v) {
    case verdict::passed:
        return "passed";
    case verdict::failed:
        return "failed";
    case verdict::not_run:
        break;
    }
    return "not run";
}

verdict result_of(const learner& l, std::size_t row)
{
    return row < l.rows.size() ? l.rows[row].result : verdict::not_run;
}

// The learner's reasons, each once, in the order of the rows: what the table's last column says.
std::string note(const learner& l)
{
    std::vector<std::string> reasons;
    if (!l.problem.empty())
        reasons.push_back(l.problem);
    for (const row_result& r : l.rows) {
        if (r.result == verdict::failed && !r.reason.empty() &&
            std::find(reasons.begin(), reasons.end(), r.reason) == reasons.end())
            reasons.push_back(r.reason);
    }
    std::string joined;
    for (const std::string& reason : reasons)
        append(joined, joined.empty() ? "" : "; ", reason);
    return joined;
}

// The note in a Markdown table: for a learner whose program did not run, the first lines of what
// the compiler wrote follow.
std::string short_note(const learner& l)
{
    std::string out = note(l);
    if (l.problem_detail.empty() || l.problem_detail == l.problem)
        return out;
    constexpr int lines = 2;
    std::string_view rest = l.problem_detail;
    out += ":";
    for (int i = 0; i < lines && !rest.empty(); ++i) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        append(out, " ", rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (rest.find_first_not_of(" \n") != std::string_view::npos)
        out += " …";
    return out;
}

int learners_passing(const report& r, std::size_t row)
{
    return static_cast<int>(std::count_if(r.learners.begin(), r.learners.end(), [&](const learner& l) {
        return result_of(l, row) == verdict::passed;
    }));
}

int learners_passing_all(const report& r)
{
    const int all = deciding_count(r);
    return static_cast<int>(std::count_if(r.learners.begin(), r.learners.end(),
                                          [&](const learner& l) { return deciding_passed(r, l) == all; }));
}

std::string fraction(int part, std::size_t whole)
{
    std::string out = std::to_string(part);
    append(out, "/", std::to_string(whole));
    return out;
}

// Text inside a Markdown table cell: a bar would end the cell, a line break the row.
std::string cell(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
    return out;
}

std::string row_label(const row& r)
{
    std::string out = r.name;
    append(out, " (", r.group, r.deciding ? "" : ", not deciding", ")");
    return out;
}

}  // namespace

int deciding_count(const report& r)
{
    return static_cast<int>(
        std::count_if(r.rows.begin(), r.rows.end(), [](const row& x) { return x.deciding; }));
}

int deciding_passed(const report& r, const learner& l)
{
    int passed = 0;
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].deciding && result_of(l, i) == verdict::passed)
            ++passed;
    return passed;
}

bool all_passed(const report& r)
{
    const int all = deciding_count(r);
    return std::all_of(r.learners.begin(), r.learners.end(),
                       [&](const learner& l) { return l.problem.empty() && deciding_passed(r, l) == all; });
}

std::string markdown(const report& r)
{
    const auto deciding = static_cast<std::size_t>(deciding_count(r));
    std::string out = "# ";
    append(out, r.program, ": class report\n\n");
    if (!r.warning.empty())
        append(out, "**", cell(r.warning), "**\n\n");
    out += "| Learner |";
    std::string rule = "|---|";
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        append(out, " ", std::to_string(i + 1), " |");
        rule += ":-:|";
    }
    append(out, " Deciding rows | Note |\n", rule, "--:|---|\n");
    for (const learner& l : r.learners) {
        append(out, "| ", cell(l.name), " |");
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            append(out, " ", mark(result_of(l, i)), " |");
        append(out, " ", fraction(deciding_passed(r, l), deciding), " | ", cell(short_note(l)), " |\n");
    }
    out += "| **Passed** |";
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, " ", fraction(learners_passing(r, i), r.learners.size()), " |");
    append(out, " ", fraction(learners_passing_all(r), r.learners.size()), " all |  |\n\nRows:\n\n");
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, std::to_string(i + 1), ". ", row_label(r.rows[i]), "\n");
    return out;
}

std::string html(const report& r)
{
    const auto deciding = static_cast<std::size_t>(deciding_count(r));
    std::string title = markup_escaped(r.program);
    title += ": class report";
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    append(out, title,
           "</title>\n<style>\n"
           "body { font-family: sans-serif; margin: 2em; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #999; padding: 0.3em 0.6em; vertical-align: top; }\n"
           "th.row { writing-mode: vertical-rl; transform: rotate(180deg); font-weight: normal; }\n"
           "td.passed { background: #dfd; text-align: center; }\n"
           "td.failed { background: #fdd; }\n"
           "td.not-run { background: #eee; text-align: center; }\n"
           "summary { cursor: pointer; }\n"
           "pre { font-size: 0.9em; white-space: pre-wrap; max-width: 60em; }\n"
           "</style>\n</head>\n<body>\n<h1>",
           title, "</h1>\n");
    if (!r.warning.empty())
        append(out, "<p><strong>", markup_escaped(r.warning), "</strong></p>\n");
    out += "<table>\n<tr><th>Learner</th>";
    for (const row& x : r.rows)
        append(out, R"(<th class="row" title=")", markup_escaped(x.group), R"(">)",
               markup_escaped(row_label(x)), "</th>");
    out += "<th>Deciding rows</th><th>Note</th></tr>\n";
    for (const learner& l : r.learners) {
        append(out, "<tr><th>", markup_escaped(l.name), "</th>");
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            const verdict v = result_of(l, i);
            if (v == verdict::failed) {
                const row_result& x = l.rows[i];
                append(out, "<td class=\"failed\"><details><summary>✗ ", markup_escaped(x.reason),
                       "</summary><pre>", markup_escaped(x.detail), "</pre></details></td>");
            } else {
                append(out, "<td class=\"", v == verdict::passed ? "passed" : "not-run", "\">", mark(v),
                       "</td>");
            }
        }
        append(out, "<td>", fraction(deciding_passed(r, l), deciding), "</td><td>");
        if (!l.problem_detail.empty())
            append(out, "<details><summary>", markup_escaped(note(l)), "</summary><pre>",
                   markup_escaped(l.problem_detail), "</pre></details>");
        else
            out += markup_escaped(note(l));
        out += "</td></tr>\n";
    }
    out += "<tr><th>Passed</th>";
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, "<td>", fraction(learners_passing(r, i), r.learners.size()), "</td>");
    append(out, "<td>", fraction(learners_passing_all(r), r.learners.size()),
           " all</td><td></td></tr>\n</table>\n</body>\n</html>\n");
    return out;
}

std::string csv(const report& r)
{
    std::string out = "learner";
    for (const row& x : r.rows)
        append(out, ",", field(row_label(x)));
    out += ",deciding passed,deciding rows,note\r\n";
    for (const learner& l : r.learners) {
        out += field(l.name);
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            out += std::string(",") + word(result_of(l, i));
        append(out, ",", std::to_string(deciding_passed(r, l)), ",", std::to_string(deciding_count(r)), ",",
               field(note(l)), "\r\n");
    }
    return out;
}

}  // namespace class_report
