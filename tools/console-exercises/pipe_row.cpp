// A row run through pipes: see pipe_row.hpp.
#include "pipe_row.hpp"

#include <string_view>

namespace console_exercises {

std::optional<pipe_row> through_pipes(const row& r)
{
    pipe_row p;
    p.final_break_optional = r.final_break_optional;
    // What the screen showed so far, echo included, and how much of it the program wrote.
    std::string shown;
    for (const step& s : r.steps) {
        if (s.what == step::kind::end_of_input)
            return std::nullopt;
        if (s.before.compare(0, shown.size(), shown) != 0)
            return std::nullopt;
        p.expected.append(s.before, shown.size());
        shown = s.before;
        if (s.what == step::kind::key) {
            p.presses_keys = true;  // in raw mode: not echoed, and not sent
            continue;
        }
        p.input += s.text;
        shown += s.text;  // the terminal echoes the line as typed
    }
    if (r.screen.compare(0, shown.size(), shown) != 0)
        return std::nullopt;
    p.expected.append(r.screen, shown.size());
    return p;
}

bool matches(const pipe_row& p, const std::string& output)
{
    if (output == p.expected)
        return true;
    if (!p.final_break_optional)
        return false;
    const std::string_view want = p.expected;
    const bool want_break = !want.empty() && want.back() == '\n';
    return want_break ? output + "\n" == p.expected : output == p.expected + "\n";
}

}  // namespace console_exercises
