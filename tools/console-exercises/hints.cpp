// The hints of a failed row: see hints.hpp.
#include "hints.hpp"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "report.hpp"
#include "screens.hpp"
#include "signal_name.hpp"
#include "translate.hpp"

namespace console_exercises {
namespace {

// How many bytes the UTF-8 character that starts with `c` has: 0 for a byte that starts none.
std::size_t utf8_length(unsigned char c)
{
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
}

// What `text` is as UTF-8: whether it is valid, and whether it holds a letter beyond ASCII.
struct utf8_scan {
    bool valid = true;
    bool beyond_ascii = false;
};

utf8_scan scan_utf8(std::string_view text)
{
    utf8_scan found;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_length(c);
        if (length == 0 || i + length > text.size()) {
            found.valid = false;
            return found;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                found.valid = false;
                return found;
            }
        }
        found.beyond_ascii = found.beyond_ascii || length > 1;
        i += length;
    }
    return found;
}

// Whether `text` holds half of a UTF-8 letter: a byte that leads the two-byte forms of the
// Turkish letters (C3 to C5) without its second byte, or such a second byte alone. Windows-1254
// writes none of its letters with these bytes.
bool has_half_letters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_length(c);
        if (length != 0 && i + length <= text.size() && scan_utf8(text.substr(i, length)).valid) {
            i += length;  // a whole character
        } else if ((c >= 0xC3 && c <= 0xC5) || (c & 0xC0) == 0x80) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

// Whether `text` is valid UTF-8 and holds a letter beyond ASCII.
bool utf8_with_letters(std::string_view text)
{
    const utf8_scan found = scan_utf8(text);
    return found.valid && found.beyond_ascii;
}

bool is_digit(const std::string& text, std::size_t at)
{
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
}

// Whether the screens agree from `w` in `want` and `g` in `got` on for a few characters (blanks
// aside, which may differ again), or both end there.
bool agrees_on(const std::string& want, std::size_t w, const std::string& got, std::size_t g)
{
    constexpr std::size_t few = 4;
    std::size_t compared = 0;
    while (compared < few) {
        while (w < want.size() && want[w] == ' ') {
            ++w;
        }
        while (g < got.size() && got[g] == ' ') {
            ++g;
        }
        if (w == want.size() || g == got.size()) {
            return compared > 0 || (w == want.size() && g == got.size());
        }
        if (want[w] != got[g]) {
            return false;
        }
        ++w;
        ++g;
        ++compared;
    }
    return true;
}

// The screen's lines, blanks at their ends left out (a terminal does not show them).
std::vector<std::string> lines_of(const std::string& screen)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= screen.size()) {
        std::size_t end = screen.find('\n', at);
        end = end == std::string::npos ? screen.size() : end;
        std::string line = screen.substr(at, end - at);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The line that `longer` holds beyond `shorter` where taking it out makes them the same: its
// number from 1, or 0 where there is no such line.
std::size_t one_line_more(const std::vector<std::string>& longer, const std::vector<std::string>& shorter)
{
    if (longer.size() != shorter.size() + 1) {
        return 0;
    }
    const auto [at, unused] = std::mismatch(shorter.begin(), shorter.end(), longer.begin());
    const auto k = static_cast<std::size_t>(at - shorter.begin());
    return std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(k), shorter.end(),
                      longer.begin() + static_cast<std::ptrdiff_t>(k) + 1)
               ? k + 1
               : 0;
}

// A whole line too many or missing, named with its text. The screens are compared without the
// line break at their very end, which is the program's own last byte to judge, not the screen's:
// one more at the end of a screen is an empty line.
void line_hint(row_result& r, const std::string& want, const std::string& got)
{
    const std::vector<std::string> wanted = lines_of(final_screen(want));
    const std::vector<std::string> actual = lines_of(final_screen(got));
    if (const std::size_t extra = one_line_more(actual, wanted); extra != 0) {
        const std::string& line = actual[extra - 1];
        r.hints.push_back(
            line.empty() ? filled(translated("an empty line too many, line {1}"), {std::to_string(extra)})
                         : filled(translated("a line too many, line {1}: \"{2}\""),
                                  {std::to_string(extra), shown(line, false)}));
    } else if (const std::size_t missing = one_line_more(wanted, actual); missing != 0) {
        const std::string& line = wanted[missing - 1];
        r.hints.push_back(
            line.empty() ? filled(translated("an empty line missing, line {1}"), {std::to_string(missing)})
                         : filled(translated("a line missing, line {1}: \"{2}\""),
                                  {std::to_string(missing), shown(line, false)}));
    }
}

// The hint that explains the difference between the screens' layout, where a common fault does:
// a blank or a line break inserted or left out where they first differ, a line too many or
// missing.
void layout_hint(row_result& r, const std::string& want, const std::string& got, bool echo_on_screen)
{
    const std::size_t i = r.first_difference;
    const auto wants = [&](char c) { return i < want.size() && want[i] == c; };
    const auto gets = [&](char c) { return i < got.size() && got[i] == c; };
    if (wants(' ') && !gets(' ') && agrees_on(want, i + 1, got, i)) {
        r.hints.emplace_back(translated("a blank missing where the screens first differ"));
    } else if (gets(' ') && !wants(' ') && agrees_on(want, i, got, i + 1)) {
        r.hints.emplace_back(translated("a blank too many where the screens first differ"));
    } else if (wants('\n') && i < got.size() && !gets('\n') && agrees_on(want, i + 1, got, i)) {
        // Where the program's screen ends here, the line break is no fault of its own: it may
        // begin a message that the program never wrote.
        r.hints.emplace_back(translated("a line break missing where the screens first differ"));
    } else if (gets('\n') && i < want.size() && !wants('\n') && agrees_on(want, i, got, i + 1)) {
        r.hints.emplace_back(translated("a line break too many where the screens first differ"));
    } else if (!echo_on_screen) {
        line_hint(r, want, got);
    }
}

// For a row of the console library's own answers to bad input, which a program of its own need
// not copy: what the library answers. Whether the row's screen holds a diagnostic of the library
// to name; where it holds none, the screens themselves show the answer.
bool library_hint(row_result& r)
{
    const std::string mark = r.program + ": ";
    std::string answer;
    for (const std::string& line : lines_of(r.expected)) {
        if (const std::size_t at = line.find(mark); at != std::string::npos) {
            answer += (answer.empty() ? "" : "\", \"") + shown(line.substr(at), false);
        }
    }
    r.hints.push_back(
        answer.empty()
            ? std::string(translated("the console library's own answer to bad input, which a program "
                                     "of its own need not give (the row decides only with --strict "
                                     "or --group \"bad input\")"))
            : filled(translated("the console library's own answer to bad input, which a program of "
                                "its own need not give (the row decides only with --strict or "
                                "--group \"bad input\"): the library writes \"{1}\""),
                     {answer}));
    return !answer.empty();
}

// The hints that explain the difference between the screens, where a common fault does.
void screen_hints(row_result& r, bool final_break_optional, bool echo_on_screen)
{
    const std::string& want = r.expected;
    // Where the last line break is the terminal's, its lack is no fault.
    const std::string got = final_break_optional && !r.actual.ends_with('\n') ? r.actual + "\n" : r.actual;
    const std::size_t i = r.first_difference;
    // A layout hint about the library's own diagnostic line would put its lack on the learner.
    if (r.group != group_name(group::bad_input) || !library_hint(r)) {
        layout_hint(r, want, got, echo_on_screen);
    }
    if (utf8_with_letters(want) && has_half_letters(got)) {
        r.hints.emplace_back(translated(
            "half a letter: in UTF-8 a Turkish letter such as \"ü\" is two bytes, and the program wrote only "
            "one of them (one char holds one byte)"));
    } else if (utf8_with_letters(want) && !scan_utf8(got).valid) {
        r.hints.emplace_back(translated(
            "Windows-1254 bytes on a UTF-8 terminal: the program writes Turkish letters in a Windows code "
            "page; "
            "this terminal shows UTF-8"));
    } else if (utf8_with_letters(want) && is_digit(want, i) && is_digit(got, i)) {
        r.hints.emplace_back(translated(
            "bytes counted where the exercise counts letters: in UTF-8 a Turkish letter such as \"ğ\" is two "
            "bytes, and counts as one letter"));
    }
}

// `text` without the console library's diagnostic form, "PROGRAM: message" to the end of its
// line (where a program of its own wrote it, it may follow a prompt on the line), each replaced
// by a line break so that no text runs into the next.
std::string without_diagnostics(std::string_view text, std::string_view program)
{
    const std::string mark = std::string(program) + ": ";
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, end - at);
        const std::size_t diagnostic = line.find(mark);
        out += diagnostic == std::string_view::npos ? line : std::string(line.substr(0, diagnostic)) + "\n";
        at = end;
    }
    return out;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The pieces of `error` that `screen` holds too, each once, in their order: from each place on,
// the longest that the screen holds, where it is a whole line of `error` or at least a few
// characters long (a letter or a digit may be on the screen by chance).
std::vector<std::string_view> shared_pieces(std::string_view error, std::string_view screen)
{
    constexpr std::size_t few = 3;
    // What a learner's program wrote beyond this is not looked into.
    constexpr std::size_t most = 4096;
    error = error.substr(0, most);
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < error.size();) {
        std::size_t length = 0;
        while (at + length < error.size() &&
               screen.find(error.substr(at, length + 1)) != std::string_view::npos) {
            ++length;
        }
        const std::string_view piece = trimmed(error.substr(at, length));
        const bool line_starts = at == 0 || error[at - 1] == '\n';
        const std::size_t after = error.find_first_not_of(' ', at + length);
        const bool line_ends = after == std::string_view::npos || error[after] == '\n';
        if (!piece.empty() && (piece.size() >= few || (line_starts && line_ends)) &&
            std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) {
            pieces.push_back(piece);
        }
        at += std::max<std::size_t>(length, 1);
    }
    return pieces;
}

// A piece of text short enough to stand in a hint.
std::string shortened(std::string_view text)
{
    constexpr std::size_t longest = 40;
    if (text.size() <= longest) {
        return shown(text, false);
    }
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // not within a letter of UTF-8
    }
    return shown(text.substr(0, cut), false) + "...";
}

}  // namespace

void add_hints(row_result& r, bool waited_for_enter, bool final_break_optional)
{
    const ending& e = r.end;
    if (e.signal != 0) {
        r.hints.push_back(filled(translated("ended by the signal {1}"), {signal_name(e.signal)}));
    }
    if (e.signal == SIGFPE) {
        r.hints.emplace_back(translated(
            "SIGFPE comes of an integer division by zero (or a remainder, %), or of a division whose result "
            "is beyond 32 bits, such as -2147483648 / -1"));
    }
    if (waited_for_enter) {
        r.hints.emplace_back(translated(
            "it waits for Enter where a key is asked: take the terminal out of canonical mode (termios, no "
            "ICANON) "
            "and read one key"));
    }
    if (e.still_waiting) {
        r.hints.emplace_back(
            translated("it was still waiting for input after everything was typed, and was stopped"));
    }
    if (e.timed_out) {
        r.hints.emplace_back(translated("it did not end within the time limit, and was stopped"));
    }
    if (e.too_much_output) {
        r.hints.emplace_back(translated("it wrote more than the output limit, and was stopped"));
    }
    if (e.signal == 0 && !e.timed_out && !e.still_waiting && !e.too_much_output &&
        e.status != r.expected_status) {
        r.hints.push_back(filled(translated("exit status {1} where the exercise ends with {2}"),
                                 {std::to_string(e.status), std::to_string(r.expected_status)}));
    }
    if (r.first_difference != std::string::npos) {
        // A key echoed, or read as a line, is a line of its own on the screen: its hint is the
        // echo's.
        screen_hints(r, final_break_optional, r.key_echoed || waited_for_enter);
    }
}

void add_terminal_hints(row_result& r)
{
    if (r.not_read == step::kind::key) {
        r.hints.emplace_back(
            translated("it ended before it waited for the key: read one key before the end"));
    } else if (r.not_read == step::kind::line) {
        r.hints.emplace_back(
            translated("it ended before it waited for Enter: read the line typed before the end"));
    }
    if (r.output_after_input) {
        r.hints.emplace_back(
            translated("output only after the input: flush before reading (fflush(stdout) in C; in C++ leave "
                       "cin tied to cout, or write std::flush)"));
    }
    if (r.key_echoed) {
        r.hints.emplace_back(
            translated("the key it read was echoed: turn ECHO off with ICANON for the key wait"));
    }
    if (r.end.settings_changed) {
        r.hints.emplace_back(
            translated("it left the terminal's settings changed: put back the ones it found (tcsetattr) "
                       "after the key wait"));
    }
}

bool add_error_output_hint(row_result& r, std::string_view error_output)
{
    const std::string error = without_diagnostics(error_output, r.program);
    const std::string screen = without_diagnostics(r.expected, r.program);
    const std::vector<std::string_view> pieces = shared_pieces(error, screen);
    if (pieces.empty()) {
        return false;
    }
    // The first few name the fault well enough.
    constexpr std::size_t named = 3;
    std::string texts;
    for (std::size_t i = 0; i < pieces.size() && i < named; ++i) {
        texts += (i == 0 ? "\"" : ", \"") + shortened(pieces[i]) + "\"";
    }
    r.hints.push_back(
        filled(translated("it wrote on standard error what the exercise writes on standard output "
                          "({1}): write it with printf, puts or cout, not fprintf(stderr, ...) "
                          "or cerr"),
               {texts + (pieces.size() > named ? ", ..." : "")}));
    return true;
}

void add_sanitizer_hint(row_result& r, const row_result& rerun)
{
    // UndefinedBehaviorSanitizer: "folder/main.c:9:27: runtime error: division by zero".
    static const std::regex undefined(R"((?:[^\s:]*/)?([^\s/:]+:[0-9]+:[0-9]+: runtime error: [^\n]*))");
    // AddressSanitizer: the fault, then the stack, whose first frame in a file of the learner's
    // (not the library's, nor the system's) is the line.
    static const std::regex address(
        R"(ERROR: AddressSanitizer: ([^\n]*?)(?: on address| on unknown address|\n))");
    static const std::regex frame(
        R"(#[0-9]+ 0x[0-9a-f]+ in (\S+) (?:[^\s:]*/)?([^\s/:]+\.(?:c|cpp):[0-9]+(?::[0-9]+)?))");
    // On a terminal the sanitizers write in colour.
    static const std::regex colour("\x1b\\[[0-9;]*m");
    const std::string said = std::regex_replace(rerun.actual, colour, "");
    std::smatch m;
    if (std::regex_search(said, m, undefined)) {
        r.hints.push_back(
            filled(translated("built with the sanitizers, it stops at {1}"), {shown(m[1].str(), false)}));
    } else if (std::regex_search(said, m, address)) {
        std::string hint = filled(translated("built with the sanitizers: {1}"), {shown(m[1].str(), false)});
        if (std::smatch f; std::regex_search(said, f, frame)) {
            hint += filled(translated(", in {1} at {2}"), {f[1].str(), f[2].str()});
        }
        r.hints.push_back(hint);
    }
}

}  // namespace console_exercises
