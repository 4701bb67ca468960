// A program page's transcripts as rows: see transcript.hpp.
#include "transcript.hpp"

#include <algorithm>

#include "screens.hpp"

namespace console_exercises {
namespace {

// The marks are matched as UTF-8 bytes: « and » take two bytes each, ‹ and › three, so offsets
// below move by size() and not by one.
const std::string open_typed = "\u00ab";  // «
const std::string close_typed = "\u00bb";
const std::string open_key = "\u2039";  // ‹
const std::string close_key = "\u203a";

}  // namespace

std::vector<std::vector<std::string>> transcript_blocks(std::string_view page, bool* closed)
{
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    while (!page.empty()) {
        const std::size_t end = page.find('\n');
        const std::string_view line = page.substr(0, end);
        // The last line may lack a line break. Adding 1 to npos would wrap to 0, remove nothing
        // and loop for ever, so the whole rest is dropped instead.
        page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
        // Fences must match the whole line, so even a trailing blank makes one ordinary text.
        // Inside a block, a second opening fence is kept as content.
        if (!inside && line == "```transcript") {
            inside = true;
            blocks.emplace_back();
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            blocks.back().emplace_back(line);
        }
    }
    // An unclosed block is still returned, with every line to the page's end. A page without
    // blocks counts as closed.
    if (closed != nullptr) {
        *closed = !inside;
    }
    return blocks;
}

row transcript_row(const std::string& program, const std::vector<std::string>& lines, int number)
{
    const std::string start = "$ " + open_typed + program + close_typed;
    const std::string where = "transcript " + std::to_string(number) + " of " + program + ": ";
    if (lines.empty() || lines[0] != start) {
        throw transcript_error(where + "it does not start with " + start);
    }
    std::string body;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        body += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    }
    // No break is added after the last line, so this tests that line's last character. A
    // transcript of the start line alone leaves an empty body and is refused here.
    if (!body.ends_with('$')) {
        throw transcript_error(where + "it does not end with the shell's prompt $");
    }
    body.pop_back();
    row r;
    r.program = program;
    r.name = number == 1 ? "page" : "page_" + std::to_string(number);
    r.tries = number == 1 ? "the page's transcript" : "the page's transcript " + std::to_string(number);
    r.page = true;
    std::string screen;
    std::size_t at = 0;
    bool ended_input = false;
    while (at < body.size()) {
        // npos is the largest value, so min gives the nearer mark, and npos only when neither kind
        // is left; substr then takes the rest of the body.
        const std::size_t next = std::min(body.find(open_typed, at), body.find(open_key, at));
        screen += body.substr(at, next - at);
        if (next == std::string::npos) {
            break;
        }
        const bool typed = body.compare(next, open_typed.size(), open_typed) == 0;
        const std::string& open = typed ? open_typed : open_key;
        const std::string& close = typed ? close_typed : close_key;
        const std::size_t end = body.find(close, next);
        if (end == std::string::npos) {
            throw transcript_error(where + "an unclosed mark at " + body.substr(next, 40));
        }
        const std::string inner = body.substr(next + open.size(), end - next - open.size());
        at = end + close.size();
        step s;
        // Holds all the screen so far, earlier echoes included, not just what was added since the
        // last step.
        s.before = without_trailing_blanks(screen);
        if (typed) {
            // The line break is checked but not consumed: for "a = «5»\nb", the step types "5\n",
            // the screen becomes "a = 5", and the next pass adds "\nb".
            if (at >= body.size() || body[at] != '\n') {
                throw transcript_error(where + "a typed line ends with Enter, at the end of its line: " +=
                                       inner);
            }
            s.text = inner + "\n";
            screen += inner;  // its echo; the line break follows in the body
        } else if (inner == "key") {
            // A key adds nothing to the screen, since no echo is expected. The mark names no
            // character, so q is sent.
            s.what = step::kind::key;
            s.text.assign(1, 'q');
        } else if (inner == "Ctrl-D") {
            s.what = step::kind::end_of_input;
            s.text.assign(1, '\x04');
            ended_input = true;
        } else {
            throw transcript_error(where + "no such key: " += inner);
        }
        r.steps.push_back(std::move(s));
    }
    r.screen = without_trailing_blanks(screen);
    // Tested first, so an early end of input outranks non-ASCII text on the screen.
    const bool early_end = ended_input && !ends_at_end_of_input(program);
    r.group = early_end ? group::bad_input : has_non_ascii(r.screen) ? group::turkish : group::exercise;
    return r;
}

std::optional<bool> stated_final_break(std::string_view page)
{
    const std::string_view output = "utput ends ";  // the sentence's first word either case
    // An occurrence followed by other words is passed over; the first that states either ending
    // decides.
    for (std::size_t at = page.find(output); at != std::string_view::npos; at = page.find(output, at + 1)) {
        const std::string_view rest = page.substr(at + output.size());
        if (rest.starts_with("with a line break")) {
            return true;
        }
        if (rest.starts_with("without a line break")) {
            return false;
        }
    }
    return std::nullopt;
}

}  // namespace console_exercises
