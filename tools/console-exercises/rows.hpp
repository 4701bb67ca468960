// The exercises' data file: the thirty programs with their pages, and the rows a program is
// checked against, made at build time from the dialogue tables and the page transcripts by
// export_rows and installed beside the command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console_exercises {

struct program_info {
    std::string name;
    std::string group;  // records, arrays, text, arithmetic
    std::string description;
    std::string page;  // the program's page, Markdown
};

// One thing a person does at the keyboard during a row.
struct step {
    enum class kind {
        line,          // `text` typed, ending with Enter
        key,           // one key pressed at a key wait, without Enter
        end_of_input,  // Ctrl-D at the start of a line
    };
    kind what = kind::line;
    std::string text;    // for a line: what is typed, its line break included (none if it has none)
    std::string before;  // the screen before the step: typed once the screen shows it
};

struct row {
    std::string program;
    std::string name;   // letters, digits and underscores
    std::string group;  // exercise, turkish, bad input
    std::string tries;  // what it tries, in words
    std::vector<step> steps;
    std::string screen;  // the whole screen at the end, line breaks alone
    // The program's own output does not end its last line: the line break at the end of the
    // screen is the terminal's, which the console library adds at exit, and a program may leave
    // it out.
    bool final_break_optional = false;
    // A page's transcript: in `before` and `screen`, {0-99} stands for a number from 0 to 99 that
    // differs from run to run, {largest} for the largest of those before it, and blanks at the
    // end of a line do not count, as on a page.
    bool page = false;
    int status = 0;
};

inline constexpr std::string_view any_number = "{0-99}";
// On a page, the largest of the numbers that the {0-99} marks before it stood for.
inline constexpr std::string_view largest_number = "{largest}";

struct exercises {
    std::string version;
    std::vector<program_info> programs;
    std::vector<row> rows;
    // For a command in the build tree: the build's folder, and the console library and its
    // headers there.
    std::string build_root;
    std::string build_include;
    std::string build_library;
    std::string build_flags;  // the compiler flags the build's library needs (a sanitizer's)
};

inline const std::vector<std::string> groups = {"exercise", "turkish", "bad input"};

// Reads and writes the data file; both throw std::runtime_error naming the file on a fault.
exercises load(const std::string& path);
void save(const exercises& data, const std::string& path);

}  // namespace console_exercises
