// One row by hand: see command_row.hpp.
#include "command_row.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "report.hpp"

namespace console_exercises {
namespace {

// Text as a printf format that prints it: % doubled, backslashes and line breaks escaped, and
// bytes that are not printable ASCII in octal.
std::string printf_format(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        // As a signed char, a byte from 0x80 up would be negative, fail the range tests below and
        // print as a long octal number.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '%') {
            out += "%%";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            // Three digits each time, so that a digit following in the text is not read as part of
            // the escape. The two bytes of the letter ı, C4 B1, become \304\261.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text)
{
    // Empty text must be quoted, since without the quotes the word would vanish from the command
    // line.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("/._-+=:,").find(c) != std::string_view::npos;
    });
    if (plain) {
        return text;
    }
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string by_hand(const row& r, const std::string& given, const prepared& ready, const std::string& program,
                    const std::string& clock)
{
    std::string out = "To run the row " + r.name + " by hand";
    // A path without a folder names a command to the shell, not the file.
    std::string run = shell_quoted(given.find('/') == std::string::npos ? "./" + given : given);
    if (!ready.source.empty()) {
        // The same compile, into the current folder.
        std::string compile;
        for (std::size_t i = 0; i < ready.compile_command.size(); ++i) {
            const std::string& word = ready.compile_command[i];
            // Only the word after -o changes: cc a.c -o /tmp/x for the program hello is shown as
            // cc a.c -o hello.
            const bool output = i > 0 && ready.compile_command[i - 1] == "-o";
            if (!compile.empty()) {
                compile += ' ';
            }
            compile += shell_quoted(output ? program : word);
        }
        out += ", build the program as the check did:\n    " + compile + "\nthen run it";
        // The given path may be a source file or a folder, so what is run is the program just
        // built.
        run = "./" + program;
    }
    out += " on a terminal";
    // The prefix becomes part of `run`, so the command for the pipe at the end gets the same fixed
    // clock.
    if (!clock.empty()) {
        // The same draws: faketime (Debian's faketime) fixes the date the program reads.
        run = "TZ=UTC faketime --exclude-monotonic -f " + shell_quoted(clock) + " " + run;
        out += ", its clock fixed as in the run shown";
    }
    out += ":\n    " + run + "\n";
    // A single key step is enough to leave out the pipe command.
    const bool keys =
        std::any_of(r.steps.begin(), r.steps.end(), [](const step& s) { return s.what == step::kind::key; });
    if (r.steps.empty()) {
        out += "and type nothing.\n";
        return out;
    }
    out += "and type, each once the screen shows what comes before it:\n";
    std::string typed;
    for (const step& s : r.steps) {
        if (s.what == step::kind::key) {
            out += "    any key (" + shown(s.text, false) + ")\n";
        } else if (s.what == step::kind::end_of_input) {
            out += "    Ctrl-D at the start of a line\n";
        } else {
            // The line break is taken off before the text is shown and told as Enter. A line
            // without one is typed and left unfinished.
            const bool enter = s.text.ends_with('\n');
            out += "    " + shown(enter ? s.text.substr(0, s.text.size() - 1) : s.text, false) +
                   (enter ? "  then Enter\n" : "  without Enter\n");
        }
        // The end of input adds nothing here, because the pipe closes by itself when printf is
        // done.
        typed += s.what == step::kind::line ? s.text : "";
    }
    if (!keys) {
        // Escaped twice, first for printf and then for the shell: a typed 5 and Enter becomes 5\n,
        // which is quoted as '5\n' because of its backslash.
        out += "Or through a pipe, which shows no echo of what is typed:\n    printf " +
               shell_quoted(printf_format(typed)) + " | " + run + "\n";
    }
    return out;
}

}  // namespace console_exercises
