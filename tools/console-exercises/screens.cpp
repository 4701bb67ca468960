// How a screen compares with a row's: see screens.hpp.
#include "screens.hpp"

#include <algorithm>

namespace console_exercises {

// Decides whether what a program has put on the screen matches what a row expects, either at the
// end or while the screen is still growing. Both texts first lose the blanks at their line ends;
// compare() then walks them with one index each, since a mark in the expected text and the digits
// it stands for differ in length. same_final_screen() passes both sides through final_screen()
// before comparing, and final_break_kept() judges the last line break from the program's last
// byte. Nothing is kept between calls.
std::string without_trailing_blanks(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            // Blanks go when the line break arrives, so those after the last break stay: more text
            // may still follow them on a growing screen.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
        }
        out += c;
    }
    return out;
}

std::string final_screen(std::string_view screen)
{
    std::string out = without_trailing_blanks(screen);
    // The last line has no break to trigger the stripping above. This must come before the break
    // is dropped: "7\n  " becomes "7\n" here and "7" below.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    // One break goes, not all: "7\n\n" keeps "7\n", so an extra empty line still counts as a
    // difference.
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

std::string markup_escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

match compare(std::string_view expected_given, std::string_view screen_given, bool page,
              std::size_t* difference)
{
    const std::string expected = without_trailing_blanks(expected_given);
    const std::string screen = without_trailing_blanks(screen_given);
    std::size_t e = 0;
    std::size_t s = 0;
    // -1 means none yet, as 0 is itself a number that can match.
    int largest = -1;  // of the numbers matched so far
    const auto digit = [&](std::size_t k) {
        return k < screen.size() && screen[k] >= '0' && screen[k] <= '9';
    };
    const auto differs = [&] {
        if (difference != nullptr) {
            *difference = e;
        }
        return match::differs;
    };
    const std::string_view marked = expected;
    while (e < expected.size()) {
        if (page && marked.substr(e).starts_with(any_number)) {
            if (s == screen.size()) {
                return match::partial;
            }
            if (!digit(s)) {
                return differs();
            }
            // A leading 0 stands alone and at most two digits are taken: of "07" the 7, and of
            // "123" the 3, must match what comes next in the expected text.
            const std::size_t length = screen[s] != '0' && digit(s + 1) ? 2 : 1;
            largest = std::max(largest, std::stoi(std::string(screen.substr(s, length))));
            s += length;
            e += any_number.size();
            continue;
        }
        if (page && marked.substr(e).starts_with(largest_number)) {
            // With no number matched before it, the mark has to appear on the screen as it is
            // written.
            const std::string shown = largest < 0 ? "{largest}" : std::to_string(largest);
            for (const char c : shown) {
                if (s == screen.size()) {
                    return match::partial;
                }
                if (screen[s++] != c) {
                    return differs();
                }
            }
            e += largest_number.size();
            continue;
        }
        if (s == screen.size()) {
            return match::partial;
        }
        if (expected[e] != screen[s]) {
            // Blanks at the screen's end may yet turn out to end a line.
            bool only_blanks = true;
            for (std::size_t k = s; only_blanks && k < screen.size(); ++k) {
                only_blanks = screen[k] == ' ';
            }
            return only_blanks ? match::partial : differs();
        }
        ++e;
        ++s;
    }
    if (s == screen.size()) {
        return match::same;
    }
    // Blanks after the end of what is expected do not show either.
    bool only_blanks = true;
    for (std::size_t k = s; only_blanks && k < screen.size(); ++k) {
        only_blanks = screen[k] == ' ';
    }
    return only_blanks ? match::same : differs();
}

bool same_final_screen(const row& r, std::string_view screen, std::size_t* difference)
{
    const std::string want = final_screen(r.screen);
    const std::string got = final_screen(screen);
    // compare() sets this when the texts differ, not when the screen is merely too short: for "Sum
    // is 15" against "Sum is" it stays npos, and the difference is reported at 6.
    std::size_t at = std::string::npos;
    if (compare(want, got, r.page, &at) == match::same) {
        return true;
    }
    if (difference != nullptr) {
        // Where the screen stops short, it differs where it ends.
        *difference = at == std::string::npos ? got.size() : at;
    }
    return false;
}

bool final_break_kept(final_break rule, std::optional<char> last_byte)
{
    // An empty last_byte never equals a line break, so a program that wrote nothing fails `with`
    // and keeps `without`.
    switch (rule) {
    case final_break::with:
        return last_byte == '\n';
    case final_break::without:
        return last_byte != '\n';
    default:
        return true;
    }
}

const char* final_break_hint(final_break rule)
{
    return rule == final_break::with
               ? "no line break at the end: the exercise's output ends with one (end the last line with \\n)"
               : "a line break at the end: the exercise's output ends without one (leave out the last \\n)";
}

}  // namespace console_exercises
