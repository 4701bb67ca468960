// A row run through pipes: see pipe_row.hpp.
#include "pipe_row.hpp"

#include "screens.hpp"

namespace console_exercises {

std::optional<pipe_row> through_pipes(const row& r)
{
    pipe_row p;
    p.final_break = r.final_break;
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
    const std::optional<char> last = output.empty() ? std::nullopt : std::optional<char>(output.back());
    return final_screen(output) == final_screen(p.expected) && final_break_kept(p.final_break, last);
}

}  // namespace console_exercises
