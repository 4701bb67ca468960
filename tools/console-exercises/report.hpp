// A check's results as a learner reads them on the terminal, as JUnit XML for a class
// repository's CI, and as JSON for other tools.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check.hpp"

namespace console_exercises {

// Whether the row decides the exit status: the exercise rows, or with --strict (and for the one
// group that --group asks for) all.
bool decides(const std::string& group, bool strict);
bool decides(const row_result& r, bool strict);

// One line a row; for a failed row what was typed, both screens with the first difference
// marked, and the hints. Colour where `colour` says.
void write_text(std::ostream& out, const std::vector<row_result>& results, bool colour);
// The same in parts, for rows printed as they finish: one row, its group in a column `width`
// wide; then the counts of each group.
void write_row(std::ostream& out, const row_result& r, std::size_t width, bool colour);
void write_counts(std::ostream& out, const std::vector<row_result>& results);

// Rows that do not decide are <skipped>, with their result in the message.
void write_junit(std::ostream& out, const std::string& program, const std::vector<row_result>& results,
                 bool strict);

// The version of the JSON form, raised when a field changes its meaning or goes away. The result
// holds the program, whether it passed, each group's count of rows and of passed rows, and the
// rows.
constexpr int json_schema_version = 2;
// `notes`: what the result says besides about how the rows ran.
void write_json(std::ostream& out, const std::string& program, const std::vector<row_result>& results,
                bool strict, const std::vector<std::string>& notes = {});

// Text with every byte that does not show written as \xHH (line breaks kept, or as `\n` when
// `keep_breaks` is false), and bytes that are not UTF-8 too.
std::string shown(std::string_view text, bool keep_breaks = true);

}  // namespace console_exercises
