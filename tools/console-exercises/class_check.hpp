// Checking a whole class: every entry of a folder is one learner's submission (a folder, a .c or
// .cpp file, or an executable, named after the learner), checked against one exercise's rows,
// as many at a time as the processors the command may use.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "class_report.hpp"
#include "rows.hpp"

namespace class_report {

struct submission {
    std::string learner;  // the entry's name, without the extension of a source file
    std::string path;
};

// The submissions in `dir`, by learner's name. Hidden entries and files that are neither a
// source file nor executable (a README, a spreadsheet) are left out. Throws std::runtime_error
// when `dir` cannot be read.
std::vector<submission> submissions(const std::string& dir);

// The processors this process may run on (as taskset or a container limits them).
unsigned processors();

// Calls `work(i)` for every i below `count`, `jobs` at a time, on as many threads.
void in_parallel(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work);

struct class_options {
    std::string program;
    std::string dir;
    std::string html;  // files to write the report to, if not empty
    std::string csv;
    bool strict = false;  // every group decides, not the exercise rows alone
};

// `check PROGRAM --class DIR`: checks every submission in the class folder against `rows` (the
// exercise's rows of the groups asked for), writes the Markdown table to `out` and the HTML and
// CSV files asked for. The sources are compiled one after the other, each compiler's messages
// kept for the report and written whole on standard error; then every row of every learner is
// run, as many at a time as there are processors. Returns the exit status: 0 when every learner
// passed every deciding row, 1 when one did not, 2 when there is nothing to check or a report
// cannot be written (with a message on standard error).
int class_command(const std::vector<console_exercises::row>& rows, const class_options& options,
                  const std::optional<console_exercises::library_place>& library, std::ostream& out);

}  // namespace class_report
