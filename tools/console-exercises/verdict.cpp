// A row's verdict from what its run showed and did: see verdict.hpp.
#include "verdict.hpp"

#include <algorithm>
#include <ctime>

#include "hints.hpp"
#include "pipe_row.hpp"
#include "screens.hpp"
#include "translate.hpp"

namespace console_exercises {
namespace {

// A screen as the report shows it: as compared (screens.hpp), with the line break at its very end
// where the terminal showed one, so that a difference found in the compared form stands at the
// same place.
std::string shown_screen(const std::string& screen)
{
    return final_screen(screen) + (screen.ends_with('\n') ? "\n" : "");
}

// `text` without the blanks at its very end, or, with `breaks`, the blanks and line breaks there.
std::string_view without_final(std::string_view text, bool breaks)
{
    while (!text.empty() && (text.back() == ' ' || (breaks && text.back() == '\n'))) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool shows(const step& s, std::string_view screen, bool page)
{
    return compare(without_final(s.before, false), without_final(screen, false), page) == match::same;
}

bool shows_too_little(const step& s, std::string_view screen, bool page)
{
    return compare(s.before, screen, page) == match::partial &&
           compare(without_final(s.before, true), without_final(screen, true), page) != match::same;
}

row_result result_for(const row& rw)
{
    row_result r{rw.program, rw.name, std::string(group_name(rw.group)), rw.tries};
    r.expected = shown_screen(rw.screen);
    r.expected_status = rw.status;
    r.typed = rw.steps;
    return r;
}

void judge(const row& rw, row_result& r, const std::string& screen, bool waited_for_enter)
{
    r.actual = shown_screen(screen);
    // Every line and key of the row is read: one the program never waited for was either never
    // typed, or is still in the terminal's input queue.
    const bool ended_by_itself =
        r.end.signal == 0 && !r.end.timed_out && !r.end.still_waiting && !r.end.too_much_output;
    for (std::size_t i = r.typed_count; i < rw.steps.size() && ended_by_itself && !r.not_read; ++i) {
        if (rw.steps[i].what != step::kind::end_of_input) {
            r.not_read = rw.steps[i].what;
        }
    }
    if (!r.not_read && r.end.unread > 0) {
        for (std::size_t i = r.typed_count; i-- > 0;) {
            if (rw.steps[i].what != step::kind::end_of_input) {
                r.not_read = rw.steps[i].what;
                break;
            }
        }
    }
    std::size_t difference = std::string::npos;
    const bool same_screen = same_final_screen(rw, screen, &difference);
    if (!same_screen) {
        // Where the screens are compared as they are shown; a page's marks only by the compare.
        const auto [at, unused] =
            std::mismatch(r.expected.begin(), r.expected.end(), r.actual.begin(), r.actual.end());
        r.first_difference = rw.page ? difference : static_cast<std::size_t>(at - r.expected.begin());
    }
    const bool terminal_kept =
        !r.not_read && !r.output_after_input && !r.key_echoed && !r.end.settings_changed;
    r.passed =
        same_screen && ended_by_itself && r.end.status == rw.status && !waited_for_enter && terminal_kept;
    if (!r.passed) {
        add_hints(r, waited_for_enter, false);
        add_terminal_hints(r);
    }
}

std::optional<std::size_t> final_break_probe(const std::vector<row>& rows)
{
    for (const bool exercise_only : {true, false}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].final_break != final_break::not_judged &&
                (!exercise_only || rows[i].group == group::exercise) && through_pipes(rows[i])) {
                return i;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> final_break_stand_in(const std::vector<row>& rows, const std::vector<bool>& passed)
{
    for (std::size_t i = 0; i < rows.size() && i < passed.size(); ++i) {
        if (passed[i] && rows[i].final_break != final_break::not_judged && through_pipes(rows[i])) {
            return i;
        }
    }
    return std::nullopt;
}

long long clock_seconds(std::size_t k)
{
    // A day apart from noon on 1 January 2001: every run's clock reads another second.
    constexpr long long first = 978350400;
    return first + static_cast<long long>(k) * 86400;
}

std::string clock_of(std::size_t k)
{
    const auto at = static_cast<std::time_t>(clock_seconds(k));
    std::tm date{};
    gmtime_r(&at, &date);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &date);
    return text;
}

bool judge_error_output(row_result& r, std::string_view error_output)
{
    if (!add_error_output_hint(r, error_output)) {
        return false;
    }
    r.passed = false;
    return true;
}

void judge_draws(row_result& r, std::size_t runs, bool same_screens)
{
    if (r.passed && runs > 1 && same_screens) {
        r.passed = false;
        r.hints.emplace_back(
            translated("the same numbers in every run, though the program's clock was fixed at "
                       "another time in each: seed the generator with the time "
                       "(srand(time(NULL))) before the first number is drawn"));
    }
}

void add_drawn_hint(row_result& r, std::size_t failed, std::size_t runs)
{
    r.hints.push_back(
        filled(translated("its numbers are drawn: run {1} of {2} failed, with the program's clock "
                          "fixed at {3} UTC (--row {4} shows how to run it so by hand)"),
               {std::to_string(failed + 1), std::to_string(runs), r.clock, r.name}));
}

}  // namespace console_exercises
