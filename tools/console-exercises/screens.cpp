#include "screens.hpp"

#include <algorithm>

#include "rows.hpp"

namespace console_exercises {

std::string without_trailing_blanks(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
        }
        out += c;
    }
    return out;
}

std::vector<std::vector<std::string>> transcript_blocks(std::string_view page, bool* closed)
{
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    while (!page.empty()) {
        const std::size_t end = page.find('\n');
        const std::string_view line = page.substr(0, end);
        page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
        if (!inside && line == "```transcript") {
            inside = true;
            blocks.emplace_back();
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            blocks.back().emplace_back(line);
        }
    }
    if (closed != nullptr) {
        *closed = !inside;
    }
    return blocks;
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

match compare(std::string_view expected, std::string_view screen, bool page, std::size_t* difference)
{
    std::string trimmed;
    if (page) {
        trimmed = without_trailing_blanks(screen);
        screen = trimmed;
    }
    std::size_t e = 0;
    std::size_t s = 0;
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
    while (e < expected.size()) {
        if (page && expected.substr(e).starts_with(any_number)) {
            if (s == screen.size()) {
                return match::partial;
            }
            if (!digit(s)) {
                return differs();
            }
            const std::size_t length = screen[s] != '0' && digit(s + 1) ? 2 : 1;
            largest = std::max(largest, std::stoi(std::string(screen.substr(s, length))));
            s += length;
            e += any_number.size();
            continue;
        }
        if (page && expected.substr(e).starts_with(largest_number)) {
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
            bool only_blanks = page;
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
    return differs();
}

}  // namespace console_exercises
