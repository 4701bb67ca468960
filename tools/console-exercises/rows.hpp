// The contract of a row: what a learner's program is checked against, as a person meets it on a
// terminal (the screen before each thing typed, the screen at the end, the exit status), its
// group and whether it decides the verdict, and the exercises' data file that holds the rows with
// the thirty programs and their pages. The rows are recorded from the dialogue tables and the page
// transcripts into rows/rows.json; the data file is assembled from it and the pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console_exercises {

struct program_info {
    std::string name;
    std::string group;  // records, arrays, text, arithmetic
    std::string description;
    std::string page;          // the program's page, Markdown
    std::string page_tr = {};  // its Turkish page, where there is one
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

// What a row tries: the exercise itself, its Turkish letters, or the library's answers to bad
// input ("not a number", "line too long", "unexpected end of input").
enum class group { exercise, turkish, bad_input };

// Every group, in the order reports list them.
inline constexpr group all_groups[] = {group::exercise, group::turkish, group::bad_input};

std::string_view group_name(group g);  // "exercise", "turkish", "bad input"
std::optional<group> group_named(std::string_view name);

// Whether a row of the group decides the verdict: an exercise row always, every row with `strict`
// (and so the one group a check is asked for).
bool decides(group g, bool strict);

// The group of a table's row by rule, where the table names none: a row that ends with an error
// (a status or standard error) or ends its input early is bad input, one with Turkish letters
// turkish, the rest the exercise.
bool ends_at_end_of_input(std::string_view program);  // its only end is the end of input
bool has_non_ascii(std::string_view text);

// How the program's own output ends, the same in every row of a program: judged from its last
// byte, never from the line break the console library adds at exit on a terminal. A row that ends
// with an error does not judge it.
enum class final_break { not_judged, with, without };

std::string_view final_break_name(final_break f);  // "not judged", "with", "without"
std::optional<final_break> final_break_named(std::string_view name);

struct row {
    std::string program;
    std::string name;  // letters, digits and underscores
    console_exercises::group group = group::exercise;
    std::string tries;  // what it tries, in words
    std::vector<step> steps;
    std::string screen;  // the whole screen at the end, line breaks alone
    console_exercises::final_break final_break = final_break::not_judged;
    // A page's transcript: in `before` and `screen`, {0-99} stands for a number from 0 to 99 that
    // differs from run to run, and {largest} for the largest of those before it.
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
    // For a command in the build tree: the build's console library and its headers, from a file
    // that only the build tree has (never installed).
    std::string build_root;
    std::string build_include;
    std::string build_library;
    std::string build_flags;  // the compiler flags the build's library needs (a sanitizer's)
};

// The group names, in report order.
inline const std::vector<std::string> groups = {"exercise", "turkish", "bad input"};

// Reads the data file, or rows/rows.json (rows alone); throws std::runtime_error naming the file
// on a fault.
exercises load(const std::string& path);
// The rows of a document in the form of rows/rows.json, from its text; throws std::runtime_error
// on a fault.
std::vector<row> rows_of(const std::string& text);
// Writes the rows alone, as rows/rows.json holds them.
void save_rows(const std::vector<row>& rows, const std::string& path);

}  // namespace console_exercises
