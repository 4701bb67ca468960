// The web page's judge of a check: the page runs each row of an exercise against the learner's
// program compiled there and hands in what it observed; this judges the rows as the command does
// (verdict.cpp, with the command's hints) and writes its report (report.cpp), as text and as
// `check --json` writes it. Built to WebAssembly, with Embind; the page loads it for a check.
#include <emscripten/bind.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hints.hpp"
#include "report.hpp"
#include "screens.hpp"
#include "translate.hpp"
#include "translate_page.hpp"
#include "verdict.hpp"

namespace console_exercises {
namespace {

using json = nlohmann::json;

// The page hands bytes over as a string of the characters U+0000 to U+00FF, one a byte (JSON
// holds no bytes that are not UTF-8, and a program may write such).
std::string bytes_of(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC2 && c <= 0xC3 && i + 1 < text.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// What the page observed of one row's run.
struct observed {
    row_result result;
    std::string screen;
    bool waited_for_enter = false;
    std::optional<char> last;  // the program's own last byte on standard output; none for no output
    std::string error_output;  // what it wrote on standard error
};

observed observation(const row& rw, const json& o)
{
    observed seen{result_for(rw), bytes_of(o.at("screen").get<std::string>())};
    row_result& r = seen.result;
    r.typed_count = o.at("typed_count").get<std::size_t>();
    r.end.status = o.at("status").get<int>();
    r.end.signal = o.value("signal", 0);
    r.end.timed_out = o.value("timed_out", false);
    r.end.still_waiting = o.value("still_waiting", false);
    r.end.too_much_output = o.value("too_much_output", false);
    r.end.settings_changed = o.value("settings_changed", false);
    r.end.unread = o.value("unread", std::size_t{0});
    r.output_after_input = o.value("output_after_input", false);
    r.key_echoed = o.value("key_echoed", false);
    seen.waited_for_enter = o.value("waited_for_enter", false);
    seen.error_output = bytes_of(o.value("error", std::string()));
    if (o.contains("last") && o.at("last").is_number()) {
        seen.last = static_cast<char>(o.at("last").get<int>());
    }
    return seen;
}

// One run of `rw` judged, or, for a row whose numbers are drawn, each of its runs (an array, each
// run with its clock fixed at clock_seconds() of its place): the first that failed, with its hint,
// or else the first, as the command shows them. A run not made (null: the first did not end by
// itself) is not judged.
observed judged_runs(const row& rw, const json& o)
{
    if (!o.is_array()) {
        observed seen = observation(rw, o);
        judge(rw, seen.result, seen.screen, seen.waited_for_enter);
        return seen;
    }
    std::optional<observed> first;
    bool same_screens = true;
    for (std::size_t k = 0; k < o.size(); ++k) {
        if (o.at(k).is_null()) {
            same_screens = false;
            continue;
        }
        observed seen = observation(rw, o.at(k));
        judge(rw, seen.result, seen.screen, seen.waited_for_enter);
        seen.result.clock = clock_of(k);
        if (!seen.result.passed) {
            add_drawn_hint(seen.result, k, o.size());
            return seen;
        }
        if (!first) {
            first = std::move(seen);
        } else {
            same_screens = same_screens && seen.screen == first->screen;
        }
    }
    judge_draws(first->result, o.size(), same_screens);
    return *first;
}

// How many runs each row gets (JSON rows in, a JSON array out): drawn_runs for one whose numbers
// are drawn, else one.
std::string runs_of_rows(const std::string& rows_text)
{
    json runs = json::array();
    for (const row& r : rows_of(rows_text)) {
        runs.push_back(draws_numbers(r) ? drawn_runs : 1);
    }
    return runs.dump();
}

double clock_of_run(std::size_t k)
{
    return static_cast<double>(clock_seconds(k));
}

// The row whose run judges every row's final line break, as the command chooses it.
std::optional<std::size_t> final_break_row(const std::vector<row>& rows, const std::vector<observed>& runs)
{
    const std::optional<std::size_t> probe = final_break_probe(rows);
    if (!probe || runs[*probe].result.passed) {
        return probe;
    }
    std::vector<bool> passed(runs.size());
    std::transform(runs.begin(), runs.end(), passed.begin(),
                   [](const observed& run) { return run.result.passed; });
    return final_break_stand_in(rows, passed);
}

void language(const std::string& catalogue)
{
    std::map<std::string, std::string> messages;
    if (!catalogue.empty()) {
        messages = json::parse(catalogue).get<std::map<std::string, std::string>>();
    }
    use_catalogue(std::move(messages));
}

bool step_shown(const std::string& before, const std::string& screen, bool page)
{
    return shows(step{step::kind::line, "", before}, screen, page);
}

bool step_short(const std::string& before, const std::string& screen, bool page)
{
    return shows_too_little(step{step::kind::line, "", before}, screen, page);
}

// Judges the rows (as the data file holds them, {"rows": [...]}) by what the page observed of
// each, in the same order; `file`, the limit and the rows at a time head the text, as the
// command heads its own. Returns
// {"text": the report as the command writes it, "report": the report as `check --json` writes it}.
std::string judge_check(const std::string& rows_text, const std::string& observed_text,
                        const std::string& file, double limit_seconds, unsigned at_a_time)
{
    const std::vector<row> rows = rows_of(rows_text);
    const json seen = json::parse(observed_text);
    std::vector<observed> runs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        runs.push_back(judged_runs(rows[i], seen.at(i)));
    }
    std::vector<bool> break_failed(rows.size(), false);
    std::optional<std::size_t> on_error_output;
    if (const auto probe = final_break_row(rows, runs)) {
        // The command runs that row through pipes, where standard error is apart: what the
        // exercise writes on standard output must be there; the page has it from the row's run.
        if (runs[*probe].result.passed &&
            judge_error_output(runs[*probe].result, runs[*probe].error_output)) {
            on_error_output = probe;
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i != on_error_output && !final_break_kept(rows[i].final_break, runs[*probe].last)) {
                break_failed[i] = true;
                runs[i].result.passed = false;
                runs[i].result.hints.emplace_back(translated(final_break_hint(rows[i].final_break)));
            }
        }
    }
    // A failed row that ended by itself, run again by the command with standard error apart: the
    // page has that from the row's run. Where it explains the row, the final line break (judged on
    // standard output alone) is not told.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        row_result& r = runs[i].result;
        const ending& e = r.end;
        const bool ended_by_itself = e.signal == 0 && !e.timed_out && !e.still_waiting && !e.too_much_output;
        if (r.passed || !ended_by_itself || i == on_error_output) {
            continue;
        }
        const std::string break_hint = break_failed[i] ? r.hints.back() : std::string();
        if (break_failed[i]) {
            r.hints.pop_back();
        }
        if (!add_error_output_hint(r, runs[i].error_output) && break_failed[i]) {
            r.hints.push_back(break_hint);
        }
    }
    std::vector<row_result> results;
    std::size_t width = 0;
    for (const observed& run : runs) {
        results.push_back(run.result);
        width = std::max(width, run.result.group.size());
    }
    const std::string program = rows.empty() ? std::string() : rows.front().program;
    std::ostringstream text;
    text << filled(translated("Checking {1} as {2}, {3} rows, {4} at a time, within {5} s"),
                   {file, program, std::to_string(rows.size()), std::to_string(at_a_time),
                    std::to_string(static_cast<long>(limit_seconds))})
         << translated(" for all of them") << "\n";
    for (const row_result& r : results) {
        write_row(text, r, width, false);
    }
    write_counts(text, results);
    std::ostringstream report;
    write_json(report, program, results, false);
    const json answer = {{"text", text.str()}, {"report", json::parse(report.str())}};
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace
}  // namespace console_exercises

EMSCRIPTEN_BINDINGS(page_judge)
{
    emscripten::function("language", &console_exercises::language);
    emscripten::function("shows", &console_exercises::step_shown);
    emscripten::function("showsTooLittle", &console_exercises::step_short);
    emscripten::function("check", &console_exercises::judge_check);
    emscripten::function("runsOf", &console_exercises::runs_of_rows);
    emscripten::function("clockOfRun", &console_exercises::clock_of_run);
}
