// The class report's forms: see class_report.hpp.
#include "class_report.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "report.hpp"
#include "screens.hpp"

namespace class_report {
namespace {

using console_exercises::markup_escaped;
using console_exercises::shown;

// Appends each part in turn: one growing string rather than a chain of temporaries.
template <typename... Parts>
void append(std::string& out, const Parts&... parts)
{
    (out.append(std::string_view(parts)), ...);
}

// Text for a page: control characters escaped, then markup.
std::string page_text(std::string_view text)
{
    // The result goes between tags and inside double-quoted attributes, in the HTML pages and in
    // the JUnit XML alike, so it depends on `markup_escaped` covering quotes as well as angle
    // brackets. XML 1.0 forbids most raw control characters, which is why `shown` has to run for
    // that form too.
    return markup_escaped(shown(text));
}

// A file's name as a link's target: every byte but letters, digits and `.-_` as %XX.
std::string link_target(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        // `std::isalnum` is undefined for negative values, and a plain `char` above 0x7F may be
        // negative. The unsigned value also keeps `%02X` at two digits, where a sign-extended one
        // would print eight.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '.' || c == '-' || c == '_') {
            out += c;
        } else {
            // Room for `%`, two hex digits and the terminating null. A space becomes `%20`, and a
            // slash becomes `%2F`, so the name has to be a plain file name and not a path with
            // folders.
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "%%%02X", byte);
            out += hex.data();
        }
    }
    return out;
}

// The sign for the Markdown and HTML tables; `csv` takes `word` instead. With no default in the
// switch, a compiler that warns about unhandled enumerators can point out a verdict added later.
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
    // A learner whose program never ran may have fewer results than the exercise has rows, even
    // none. The rows beyond them count as not run, so callers can loop over the report's rows
    // without checking the learner's. A result of `failed` or `passed` therefore also proves that
    // `l.rows[row]` exists.
    return row < l.rows.size() ? l.rows[row].result : verdict::not_run;
}

// The rows' numbers, from 1, runs of them joined: "row 2", "rows 1-4, 7".
std::string row_numbers(const std::vector<std::size_t>& rows)
{
    std::string out = rows.size() == 1 ? "row " : "rows ";
    // `rows` holds ascending indices from 0. Each pass takes one run of neighbours and continues
    // after it: {0, 1, 2, 3, 6} gives the run 0 to 3, printed "1-4", then 6 alone, printed "7".
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        append(out, i == 0 ? "" : ", ", std::to_string(rows[i] + 1));
        // A run of just two is written with a comma, as a dash would save nothing: {0, 1} gives
        // "rows 1, 2", while {0, 1, 2} gives "rows 1-3".
        if (last > i)
            append(out, last == i + 1 ? ", " : "-", std::to_string(rows[last] + 1));
        i = last + 1;
    }
    return out;
}

// What decided a learner's result: the problem, or each reason of a failed deciding row with the
// rows it failed. Rows that do not decide stay out of it.
std::string note(const report& r, const learner& l)
{
    // A problem means that nothing ran, so it is the whole explanation and the rows are not looked
    // at.
    if (!l.problem.empty())
        return shown(l.problem, false);
    // A vector searched linearly, not a map, so that the reasons come out in the order of the
    // first row that has each.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> reasons;
    for (std::size_t i = 0; i < l.rows.size() && i < r.rows.size(); ++i) {
        const row_result& x = l.rows[i];
        // A row that was not run has nothing to say unless it carries a reason; with one, it is
        // listed like a failed row.
        const bool unexplained = x.result == verdict::not_run && x.reason.empty();
        if (!r.rows[i].deciding || x.result == verdict::passed || unexplained)
            continue;
        auto found =
            std::find_if(reasons.begin(), reasons.end(), [&](const auto& e) { return e.first == x.reason; });
        if (found == reasons.end())
            reasons.push_back({x.reason, {i}});
        else
            found->second.push_back(i);
    }
    std::string joined;
    const auto deciding = static_cast<std::size_t>(deciding_count(r));
    // With four deciding rows that all share one reason, the text is "every deciding row: ...".
    // With a single deciding row its number is given instead, hence the test for more than one.
    for (const auto& [reason, rows] : reasons)
        append(joined, joined.empty() ? "" : "; ",
               rows.size() == deciding && deciding > 1 ? "every deciding row" : row_numbers(rows), ": ",
               shown(reason, false));
    return joined;
}

// The note in a Markdown table: for a learner whose program did not run, the first lines of what
// the compiler wrote follow.
std::string short_note(const report& r, const learner& l)
{
    std::string out = note(r, l);
    // When the detail only repeats the problem, or there is none, the note already says
    // everything.
    if (l.problem_detail.empty() || l.problem_detail == l.problem)
        return out;
    constexpr int lines = 2;
    std::string_view rest = l.problem_detail;
    out += ":";
    for (int i = 0; i < lines && !rest.empty(); ++i) {
        // `find` gives `npos` on a last line without a line break; `std::min` turns that into the
        // rest of the text. The same clamp two lines below keeps `remove_prefix` within the view,
        // where removing more than its size is undefined.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        append(out, " ", shown(rest.substr(0, end), false));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    // The ellipsis appears only when something other than blanks and line breaks is left over:
    // "a\nb\nc" ends in " a b …", but "a\nb\n" in " a b".
    if (rest.find_first_not_of(" \n") != std::string_view::npos)
        out += " …";
    return out;
}

int learners_passing(const report& r, std::size_t row)
{
    // Counts every row asked for, deciding or not: the totals under the tables cover both kinds.
    return static_cast<int>(std::count_if(r.learners.begin(), r.learners.end(), [&](const learner& l) {
        return result_of(l, row) == verdict::passed;
    }));
}

std::string fraction(int part, std::size_t whole)
{
    // Only written, not divided, so a whole of 0 gives "0/0" and needs no special case.
    std::string out = std::to_string(part);
    append(out, "/", std::to_string(whole));
    return out;
}

std::string percent(double share)
{
    // Rounded to the nearest whole number, so 0.874 gives "87 %" and 0.996 gives "100 %": a
    // near-copy can be shown as 100 % without being in a group of identical ones.
    return std::to_string(std::lround(share * 100)) + " %";
}

// Text inside a Markdown table cell: control characters escaped; a bar would end the cell.
std::string cell(std::string_view text)
{
    std::string out;
    // Characters are escaped by `shown` first and bars after, on its result, so "a|b" becomes
    // "a\|b" and stays in one cell.
    for (const char c : shown(text, false)) {
        if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    return out;
}

// A CSV field, quoted when it holds a separator, a quote or a line break. One that a spreadsheet
// would take for a formula (=, +, -, @ first) is kept as text: quoted, after a leading apostrophe.
// Control characters are escaped before, so no tab or carriage return leads a field.
std::string field(std::string_view raw)
{
    std::string text = shown(raw);
    // Tested on the escaped text, since that is what the spreadsheet will read. An empty field is
    // not a formula and is returned as it is.
    const bool formula = !text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos;
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // The apostrophe goes inside the quotes: `=1+2` becomes `"'=1+2"`. Quotes in the text are
    // doubled below, so `a"b` becomes `"a""b"`.
    std::string out = formula ? "\"'" : "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
    return out;
}

// For example "sums (basic, not deciding)", or "sums (basic)" for a row that decides. The text is
// not escaped here: the HTML and CSV forms pass it through `page_text` or `field` themselves.
std::string row_label(const row& r)
{
    std::string out = r.name;
    append(out, " (", r.group, r.deciding ? "" : ", not deciding", ")");
    return out;
}

std::string deciding_words(const report& r)
{
    std::string groups;
    for (const row& x : r.rows) {
        if (x.deciding && groups.find(x.group) == std::string::npos)
            append(groups, groups.empty() ? "" : ", ", x.group);
    }
    const int n = deciding_count(r);
    std::string out = "deciding: the ";
    // Gives "deciding: the 4 rows of basic, extra", with the groups in the order of their first
    // deciding row. With no deciding row there are no groups to name and it reads "deciding: the 0
    // rows".
    append(out, std::to_string(n), n == 1 ? " row" : " rows", groups.empty() ? "" : " of ", groups);
    return out;
}

// Each part is left out, heading included, when its list is empty. That lets the homework pass an
// empty `copies` for its own list and leave the copies to each exercise's section. The line break
// before each heading ends the table or list above it, which Markdown would otherwise continue.
std::string markdown_extras(const std::vector<skipped>& not_checked, const copies& alike)
{
    std::string out;
    if (!not_checked.empty()) {
        out += "\nNot checked:\n\n";
        for (const skipped& s : not_checked)
            append(out, "- ", cell(s.entry), ": ", s.why, "\n");
    }
    if (!alike.identical.empty() || !alike.similar.empty()) {
        out += "\nCopies:\n\n";
        for (const auto& group : alike.identical) {
            out += "- identical, comments and blanks aside:";
            for (std::size_t i = 0; i < group.size(); ++i)
                append(out, i == 0 ? " " : ", ", cell(group[i]));
            out += "\n";
        }
        for (const near_copy& n : alike.similar)
            append(out, "- near-copies: ", cell(n.first), " and ", cell(n.second), ", ",
                   percent(n.similarity), " alike\n");
    }
    return out;
}

// The verdict's order when the table is sorted by result: the ones to look at first.
int outcome_rank(outcome o)
{
    // The number is written as the cell's `data-key`, which the page's script compares as text, so
    // the ranks should stay single digits. Rank 0 works there too: "0" is a non-empty string, so
    // the script does not fall back to the cell's text.
    switch (o) {
    case outcome::stopped:
        return 0;
    case outcome::does_not_compile:
        return 1;
    case outcome::failed:
        return 2;
    case outcome::passed:
        break;
    }
    return 3;
}

// A space in a class attribute separates two classes, so "does not compile" must become
// "does-not-compile". The names in `style` are built from these words: rewording `outcome_word`
// means changing the `td.outcome-...` rules as well.
std::string css_class(outcome o)
{
    std::string out = outcome_word(o);
    std::replace(out.begin(), out.end(), ' ', '-');
    return out;
}

// The class names here have to match those written by `html_table`, `css_class` and `html` for a
// homework; a name that matches no rule just leaves its cell uncoloured.
constexpr const char* style =
    "<style>\n"
    "body { font-family: sans-serif; margin: 1em; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #999; padding: 0.2em 0.4em; vertical-align: top; }\n"
    "thead th { position: sticky; top: 0; background: #f4f4f4; z-index: 1; }\n"
    "thead th.row { font-weight: normal; min-width: 1.6em; }\n"
    "thead th.neutral { color: #777; }\n"
    "th.sort { cursor: pointer; text-decoration: underline dotted; }\n"
    "td.passed, td.failed, td.not-run { text-align: center; }\n"
    "td.passed { background: #dfd; }\n"
    "td.failed { background: #fdd; }\n"
    "td.not-run, td.neutral { background: #eee; color: #555; }\n"
    "td.outcome-passed { background: #9d9; }\n"
    "td.outcome-failed { background: #f99; }\n"
    "td.outcome-does-not-compile, td.outcome-stopped { background: #fc6; }\n"
    "td.note { max-width: 28em; }\n"
    "summary { cursor: pointer; list-style: none; }\n"
    "summary::-webkit-details-marker { display: none; }\n"
    "ol { columns: 2; font-size: 0.9em; }\n"
    "li.neutral { color: #777; }\n"
    "pre { font-size: 0.85em; white-space: pre-wrap; max-width: 60em; text-align: left; }\n"
    ".warning { background: #fc6; padding: 0.4em; }\n"
    "</style>\n";

// Sorts a table's body by the column clicked: its cells' data-key, else their text.
constexpr const char* sort_script =
    "<script>\n"
    "for (const th of document.querySelectorAll('th.sort')) {\n"
    "  th.addEventListener('click', () => {\n"
    "    const body = th.closest('table').tBodies[0];\n"
    "    const column = th.cellIndex;\n"
    "    const key = (tr) => tr.cells[column].dataset.key || tr.cells[column].textContent;\n"
    "    const rows = Array.from(body.rows);\n"
    "    const up = th.dataset.up !== '1';\n"
    "    rows.sort((a, b) => key(a).localeCompare(key(b)) * (up ? 1 : -1));\n"
    "    th.dataset.up = up ? '1' : '0';\n"
    "    for (const tr of rows) body.appendChild(tr);\n"
    "  });\n"
    "}\n"
    "</script>\n";

// `title` is put in twice as it is, so the caller must have escaped it; `warning` is escaped here.
// Leaves `<body>` open for the caller to close.
std::string page_start(const std::string& title, const std::string& warning)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    append(out, title, "</title>\n", style, "</head>\n<body>\n<h1>", title, "</h1>\n");
    if (!warning.empty())
        append(out, "<p class=\"warning\">", page_text(warning), "</p>\n");
    return out;
}

// The HTML counterpart of `markdown_extras`, with the same rule for empty lists. A homework's page
// calls it once with only the unchecked entries, and once for each exercise with only the copies.
std::string html_extras(const std::vector<skipped>& not_checked, const copies& alike)
{
    std::string out;
    if (!not_checked.empty()) {
        out += "<h2>Not checked</h2>\n<ul>\n";
        for (const skipped& s : not_checked)
            append(out, "<li><code>", page_text(s.entry), "</code>: ", page_text(s.why), "</li>\n");
        out += "</ul>\n";
    }
    if (!alike.identical.empty() || !alike.similar.empty()) {
        out += "<h2>Copies</h2>\n<ul>\n";
        for (const auto& group : alike.identical) {
            out += "<li>identical, comments and blanks aside:";
            for (std::size_t i = 0; i < group.size(); ++i)
                append(out, i == 0 ? " " : ", ", page_text(group[i]));
            out += "</li>\n";
        }
        for (const near_copy& n : alike.similar)
            append(out, "<li>near-copies: ", page_text(n.first), " and ", page_text(n.second), ", ",
                   percent(n.similarity), " alike</li>\n");
        out += "</ul>\n";
    }
    return out;
}

// One exercise's table, its rows' headers in view as the page scrolls.
std::string html_table(const report& r)
{
    const auto deciding = static_cast<std::size_t>(deciding_count(r));
    std::string out =
        "<table>\n<thead><tr><th class=\"sort\" title=\"sort by result\">Result</th>"
        "<th class=\"sort\" title=\"sort by name\">Learner</th>";
    // The header shows only numbers, to keep the columns narrow; the row's name is in the tooltip
    // and in the numbered list under the table, whose order gives the same numbers.
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const row& x = r.rows[i];
        append(out, "<th class=\"", x.deciding ? "row" : "row neutral", "\" title=\"",
               page_text(row_label(x)), "\">", std::to_string(i + 1), "</th>");
    }
    out += "<th class=\"sort\">Deciding rows</th><th>Note</th></tr></thead>\n<tbody>\n";
    for (const learner& l : r.learners) {
        // The row must begin with a bare `<tr>`: `html` for a homework searches for exactly that
        // text to give each learner's line an anchor.
        const outcome o = outcome_of(r, l);
        append(out, "<tr><td class=\"outcome-", css_class(o), "\" data-key=\"",
               std::to_string(outcome_rank(o)), "\">", outcome_word(o), "</td><th>");
        if (l.page.empty())
            out += page_text(l.name);
        else
            append(out, "<a href=\"", link_target(l.page), "\">", page_text(l.name), "</a>");
        out += "</th>";
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            const verdict v = result_of(l, i);
            const bool deciding_row = r.rows[i].deciding;
            // A row that does not decide is grey whether it passed or failed, so that colour
            // speaks only of rows that count. If it was not run it looks like any other row that
            // was not run.
            const std::string kind = !deciding_row && v != verdict::not_run ? "neutral"
                                     : v == verdict::passed                 ? "passed"
                                     : v == verdict::failed                 ? "failed"
                                                                            : "not-run";
            // Failed rows get the reason and the detail behind the sign, also when they do not
            // decide. `result_of` gives `failed` only for an index within `l.rows`, so the access
            // below is in range.
            if (v == verdict::failed) {
                const row_result& x = l.rows[i];
                append(out, "<td class=\"", kind, "\"><details><summary>✗</summary><p>", page_text(x.reason),
                       "</p><pre>", page_text(x.detail), "</pre></details></td>");
            } else {
                append(out, "<td class=\"", kind, "\">", mark(v), "</td>");
            }
        }
        const int passed = deciding_passed(r, l);
        // The script compares keys as text, where "10" would come before "9". Adding 1000 gives
        // keys of equal length, 1009 and 1010, which sort as numbers do; this holds for fewer than
        // 9000 passed rows.
        append(out, "<td data-key=\"", std::to_string(1000 + passed), "\">", fraction(passed, deciding),
               "</td><td class=\"note\">");
        // The note opens to the full compiler text only when that adds something to the problem,
        // the same test as in `short_note`.
        if (!l.problem_detail.empty() && l.problem_detail != l.problem)
            append(out, "<details><summary>", page_text(note(r, l)), "</summary><pre>",
                   page_text(l.problem_detail), "</pre></details>");
        else
            out += page_text(note(r, l));
        out += "</td></tr>\n";
    }
    // The totals are in `<tfoot>` because the script reorders only the first `<tbody>`: they stay
    // at the bottom whichever column is sorted.
    append(out, "</tbody>\n<tfoot><tr><td></td><th>Passed (of ", std::to_string(r.learners.size()), ")</th>");
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, "<td>", std::to_string(learners_passing(r, i)), "</td>");
    out += "<td></td><td></td></tr></tfoot>\n</table>\n<ol>\n";
    for (const row& x : r.rows)
        append(out, x.deciding ? "<li>" : "<li class=\"neutral\">", page_text(row_label(x)), "</li>\n");
    out += "</ol>\n";
    return out;
}

// Begins with a space, so that attributes can be appended one after another to a tag's name. Only
// the value is escaped; `name` has to be a valid attribute name already.
std::string junit_attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + page_text(value) + "\"";
}

// The test cases of one learner for one exercise, and how many of them failed.
std::string junit_cases(const report& r, const learner& l, int& tests, int& failures)
{
    // `tests` and `failures` are added to, not set, so that a homework can sum them over several
    // exercises. The caller has to start them at 0.
    std::string out;
    // A learner with a problem gets a single case named "build", counted as one test and one
    // failure however many rows the exercise has.
    if (!l.problem.empty()) {
        ++tests;
        ++failures;
        append(out, "    <testcase", junit_attribute("classname", r.program),
               junit_attribute("name", "build"), ">\n      <failure", junit_attribute("message", l.problem),
               ">", page_text(l.problem_detail), "</failure>\n    </testcase>\n");
        return out;
    }
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const row& x = r.rows[i];
        ++tests;
        append(out, "    <testcase", junit_attribute("classname", r.program + "." + x.group),
               junit_attribute("name", x.name));
        const verdict v = result_of(l, i);
        if (v == verdict::passed) {
            // Any passed row is an ordinary passed case, deciding or not; the kind of row matters
            // only for those that did not pass.
            out += "/>\n";
        } else if (!x.deciding) {
            // Counted as a test but not as a failure, even when the row failed, so a row that does
            // not decide cannot turn the suite red.
            out += "><skipped message=\"does not decide\"/></testcase>\n";
        } else {
            ++failures;
            // A deciding row that was not run counts as a failure too, in line with `outcome_of`,
            // which asks for every deciding row to be passed. It may have no entry in `l.rows`, so
            // its text is fixed and its detail empty.
            const std::string why = v == verdict::failed ? l.rows[i].reason : "not run";
            append(out, ">\n      <failure", junit_attribute("message", why), ">",
                   v == verdict::failed ? page_text(l.rows[i].detail) : "", "</failure>\n    </testcase>\n");
        }
    }
    return out;
}

// `cases` is ready XML and goes in unescaped. The counts are in the opening tag, so all cases must
// have been produced before this is called.
std::string junit_suite(const std::string& name, const std::string& cases, int tests, int failures)
{
    std::string out = "  <testsuite";
    append(out, junit_attribute("name", name), junit_attribute("tests", std::to_string(tests)),
           junit_attribute("failures", std::to_string(failures)), ">\n", cases, "  </testsuite>\n");
    return out;
}

constexpr const char* junit_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"console-exercises\">\n";
constexpr const char* junit_end = "</testsuites>\n";

}  // namespace

outcome outcome_of(const report& r, const learner& l)
{
    // A failed compile is decided first, before any row is looked at; `stopped` on the learner
    // tells a compile cut off at its limit from one that ended with errors.
    if (!l.compiled)
        return l.stopped ? outcome::stopped : outcome::does_not_compile;
    // The problem is tested as well as the counts: a folder without a source file may have
    // `compiled` true, and in an exercise with no deciding rows 0 == 0 would otherwise make it a
    // pass.
    if (l.problem.empty() && deciding_passed(r, l) == deciding_count(r))
        return outcome::passed;
    // One deciding row ended by a limit is enough to call the result stopped rather than failed. A
    // stopped row that does not decide has no effect: the learner passes if all deciding rows did,
    // and otherwise counts as failed.
    for (std::size_t i = 0; i < l.rows.size() && i < r.rows.size(); ++i) {
        if (r.rows[i].deciding && l.rows[i].result == verdict::failed && l.rows[i].stopped)
            return outcome::stopped;
    }
    return outcome::failed;
}

// These words are shown in every table, in the CSV and in `summary`, and `css_class` derives class
// names from them.
const char* outcome_word(outcome o)
{
    switch (o) {
    case outcome::passed:
        return "passed";
    case outcome::failed:
        return "failed";
    case outcome::does_not_compile:
        return "does not compile";
    case outcome::stopped:
        break;
    }
    return "stopped";
}

int deciding_count(const report& r)
{
    // Depends on the exercise alone, so it is the same denominator for every learner, including
    // those whose program never ran.
    return static_cast<int>(
        std::count_if(r.rows.begin(), r.rows.end(), [](const row& x) { return x.deciding; }));
}

int deciding_passed(const report& r, const learner& l)
{
    int passed = 0;
    // Runs over the exercise's rows and asks `result_of`, so a learner without results gets 0.
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].deciding && result_of(l, i) == verdict::passed)
            ++passed;
    return passed;
}

bool all_passed(const report& r)
{
    // True for a report without learners, as `std::all_of` is for an empty range.
    return std::all_of(r.learners.begin(), r.learners.end(),
                       [&](const learner& l) { return outcome_of(r, l) == outcome::passed; });
}

std::string summary(const report& r)
{
    std::string out =
        std::to_string(std::count_if(r.learners.begin(), r.learners.end(),
                                     [&](const learner& l) { return outcome_of(r, l) == outcome::passed; }));
    append(out, " of ", std::to_string(r.learners.size()), " passed");
    std::string rest;
    // Every learner has exactly one outcome, so these three counts and the passed one add up to
    // the number of learners. Outcomes nobody had are left out: "3 of 5 passed; 1 failed, 1
    // stopped (deciding: the 4 rows of basic)".
    for (const outcome o : {outcome::failed, outcome::does_not_compile, outcome::stopped}) {
        const auto n = std::count_if(r.learners.begin(), r.learners.end(),
                                     [&](const learner& l) { return outcome_of(r, l) == o; });
        if (n > 0)
            append(rest, rest.empty() ? "" : ", ", std::to_string(n), " ", outcome_word(o));
    }
    if (!rest.empty())
        append(out, "; ", rest);
    append(out, " (", deciding_words(r), ")");
    return out;
}

std::string markdown(const report& r)
{
    const auto deciding = static_cast<std::size_t>(deciding_count(r));
    std::string out = "# ";
    append(out, r.program, ": class report\n\n");
    if (!r.warning.empty())
        append(out, "**", shown(r.warning, false), "**\n\n");
    append(out, summary(r), "\n\n| Result | Learner |");
    // The line under the header must have as many columns as the header, so both grow in the same
    // loop. Two rows give "|---|---|:-:|:-:|--:|---|": result, learner, the two rows, the count
    // and the note.
    std::string rule = "|---|---|";
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        append(out, " ", std::to_string(i + 1), " |");
        rule += ":-:|";
    }
    append(out, " Deciding rows | Note |\n", rule, "--:|---|\n");
    for (const learner& l : r.learners) {
        append(out, "| ", outcome_word(outcome_of(r, l)), " | ", cell(l.name), " |");
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            const verdict v = result_of(l, i);
            // A row that does not decide, in brackets: it changes nothing.
            if (!r.rows[i].deciding && v != verdict::not_run)
                append(out, " (", mark(v), ") |");
            else
                append(out, " ", mark(v), " |");
        }
        append(out, " ", fraction(deciding_passed(r, l), deciding), " | ", cell(short_note(r, l)), " |\n");
    }
    // The totals are an ordinary last line, as Markdown tables have no footer. The result column
    // is empty in front, and so are the count and the note at the end, to keep the columns
    // aligned.
    out += "| | **Passed** |";
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, " ", fraction(learners_passing(r, i), r.learners.size()), " |");
    out += "  |  |\n\nRows:\n\n";
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        append(out, std::to_string(i + 1), ". ", row_label(r.rows[i]), "\n");
    out += markdown_extras(r.not_checked, r.alike);
    return out;
}

std::string html(const report& r)
{
    // Escaped here because `page_start` inserts its title unchanged.
    std::string title = page_text(r.program);
    title += ": class report";
    std::string out = page_start(title, r.warning);
    // `summary` names groups of rows and is plain text, so it is escaped; the table and the extras
    // are already HTML. The script comes last, when the headers it looks for have been parsed.
    append(out, "<p>", page_text(summary(r)), "</p>\n", html_table(r), html_extras(r.not_checked, r.alike),
           sort_script, "</body>\n</html>\n");
    return out;
}

std::string csv(const report& r)
{
    std::string out = "result,learner";
    for (const row& x : r.rows)
        append(out, ",", field(row_label(x)));
    out += ",deciding passed,deciding rows,note\r\n";
    for (const learner& l : r.learners) {
        append(out, outcome_word(outcome_of(r, l)), ",", field(l.name));
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            append(out, ",", word(result_of(l, i)));
        append(out, ",", std::to_string(deciding_passed(r, l)), ",", std::to_string(deciding_count(r)), ",",
               field(note(r, l)), "\r\n");
    }
    // An unchecked entry has no results, but its reason belongs in the note column. Between the
    // entry and the note lie the N rows and two counts, which takes N + 3 commas: 7 for an
    // exercise of 4 rows.
    for (const skipped& s : r.not_checked)
        append(out, "not checked,", field(s.entry), std::string(r.rows.size() + 3, ','), field(s.why),
               "\r\n");
    return out;
}

std::string junit(const report& r)
{
    std::string out = junit_start;
    for (const learner& l : r.learners) {
        // Reset for each learner, since `junit_cases` only adds to them and each suite carries its
        // own counts.
        int tests = 0;
        int failures = 0;
        const std::string cases = junit_cases(r, l, tests, failures);
        out += junit_suite(l.name, cases, tests, failures);
    }
    out += junit_end;
    return out;
}

bool all_passed(const homework& h)
{
    // The lambda's parameter type selects the overload for one report. A learner who did not hand
    // an exercise in has a problem there, so is not passed and makes this false. Without exercises
    // it is true.
    return std::all_of(h.exercises.begin(), h.exercises.end(), [](const report& r) { return all_passed(r); });
}

std::string markdown(const homework& h)
{
    std::string out = "# Homework: class report\n\n";
    if (!h.warning.empty())
        append(out, "**", shown(h.warning, false), "**\n\n");
    // The table below takes its learners from `front()`, which is undefined on an empty vector.
    if (h.exercises.empty())
        return out;
    out += "Deciding rows passed, by exercise:\n\n| Learner |";
    std::string rule = "|---|";
    for (const report& r : h.exercises) {
        append(out, " ", cell(r.program), " |");
        rule += ":-:|";
    }
    append(out, "\n", rule, "\n");
    // The names come from the first exercise and the results from every exercise at the same
    // index, so all reports must list the same learners in the same order.
    for (std::size_t k = 0; k < h.exercises.front().learners.size(); ++k) {
        append(out, "| ", cell(h.exercises.front().learners[k].name), " |");
        for (const report& r : h.exercises) {
            const learner& l = r.learners[k];
            const outcome o = outcome_of(r, l);
            // A cell reads "✓ 4/4" for a pass, "2/4" for a failure and "0/4 stopped" for the rest:
            // the fraction alone would not tell those from a program that ran and failed.
            append(out, " ", o == outcome::passed ? "✓ " : "",
                   fraction(deciding_passed(r, l), static_cast<std::size_t>(deciding_count(r))),
                   o == outcome::passed || o == outcome::failed ? "" : std::string(" ") + outcome_word(o),
                   " |");
        }
        out += "\n";
    }
    // No copies at this level: they are found per exercise, and `markdown` of each report lists
    // its own below.
    out += markdown_extras(h.not_checked, {});
    for (const report& r : h.exercises) {
        out += "\n";
        std::string one = markdown(r);
        // Relies on `markdown` for a report beginning with "# ": one more sign in front makes its
        // title a second-level heading under the homework's.
        one.insert(0, "#");  // a section of the homework
        out += one;
    }
    return out;
}

std::string html(const homework& h)
{
    std::string out = page_start("Homework: class report", h.warning);
    if (!h.exercises.empty()) {
        out += "<table>\n<thead><tr><th class=\"sort\">Learner</th>";
        // Each header links to the exercise's section, whose `<h2>` further down carries the same
        // escaped program name as its id.
        for (const report& r : h.exercises)
            append(out, R"(<th class="sort"><a href="#)", page_text(r.program), R"(">)", page_text(r.program),
                   "</a></th>");
        out += "</tr></thead>\n<tbody>\n";
        for (std::size_t k = 0; k < h.exercises.front().learners.size(); ++k) {
            append(out, "<tr><th>", page_text(h.exercises.front().learners[k].name), "</th>");
            for (const report& r : h.exercises) {
                const learner& l = r.learners[k];
                const outcome o = outcome_of(r, l);
                const int passed = deciding_passed(r, l);
                // The link is the program and the learner's index, as in "#sums-0" for the first
                // learner, and must be spelled exactly like the ids put into the tables below. The
                // key is padded with 1000 for the same reason as in `html_table`.
                append(out, "<td class=\"outcome-", css_class(o), "\" data-key=\"",
                       std::to_string(1000 + passed), "\"><a href=\"#", page_text(r.program), "-",
                       std::to_string(k), "\">",
                       fraction(passed, static_cast<std::size_t>(deciding_count(r))),
                       o == outcome::passed || o == outcome::failed ? "" : std::string(" ") + outcome_word(o),
                       "</a></td>");
            }
            out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n";
    }
    out += html_extras(h.not_checked, {});
    for (const report& r : h.exercises) {
        std::string table = html_table(r);
        // Each learner's line an anchor of its own, for the cells above to link to.
        std::size_t at = table.find("<tbody>");
        for (std::size_t k = 0; k < r.learners.size(); ++k) {
            // Each search starts after the anchor just written, so it finds the next learner's
            // line, and stopping at the number of learners leaves the footer's `<tr>` alone. If
            // `html_table` wrote its lines differently, `find` would give `npos` and `replace`
            // would throw `std::out_of_range`.
            at = table.find("<tr>", at);
            const std::string anchor = "<tr id=\"" + page_text(r.program) + "-" + std::to_string(k) + "\">";
            table.replace(at, 4, anchor);
            at += anchor.size();
        }
        append(out, "<h2 id=\"", page_text(r.program), "\">", page_text(r.program), "</h2>\n<p>",
               page_text(summary(r)), "</p>\n", table, html_extras({}, r.alike));
    }
    // One copy of the script serves every table on the page, as it attaches to all sortable
    // headers. Sorting moves the lines with their ids, so the links from the overview keep
    // working.
    append(out, sort_script, "</body>\n</html>\n");
    return out;
}

std::string csv(const homework& h)
{
    // One line per learner and exercise rather than a column per row, because exercises differ in
    // their rows and could not share a header.
    std::string out = "learner,exercise,result,deciding passed,deciding rows,note\r\n";
    for (const report& r : h.exercises) {
        for (const learner& l : r.learners)
            append(out, field(l.name), ",", field(r.program), ",", outcome_word(outcome_of(r, l)), ",",
                   std::to_string(deciding_passed(r, l)), ",", std::to_string(deciding_count(r)), ",",
                   field(note(r, l)), "\r\n");
    }
    // Six fields like the other lines: the entry, an empty exercise, the result "not checked", two
    // empty counts and the reason as the note.
    for (const skipped& s : h.not_checked)
        append(out, field(s.entry), ",,not checked,,,", field(s.why), "\r\n");
    return out;
}

std::string junit(const homework& h)
{
    std::string out = junit_start;
    if (!h.exercises.empty()) {
        // One suite per learner over all exercises, not one per exercise, with the counts summed
        // across them. The cases stay apart because `junit_cases` begins each class name with the
        // program. As in the tables, index `k` must mean the same learner in every report.
        for (std::size_t k = 0; k < h.exercises.front().learners.size(); ++k) {
            int tests = 0;
            int failures = 0;
            std::string cases;
            for (const report& r : h.exercises)
                cases += junit_cases(r, r.learners[k], tests, failures);
            out += junit_suite(h.exercises.front().learners[k].name, cases, tests, failures);
        }
    }
    out += junit_end;
    return out;
}

}  // namespace class_report
