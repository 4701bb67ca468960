// Checking a whole class: every entry of a folder is one learner's submission (a folder, a .c or
// .cpp file, or an executable, named after the learner), checked against one exercise's rows; or,
// for a homework, every learner's folder holds several exercises. Sources are compiled in
// parallel and a learner's rows start as soon as their build is done, as many at a time as the
// processors the command may use.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "class_folder.hpp"
#include "class_report.hpp"
#include "class_write.hpp"
#include "rows.hpp"

namespace class_report {

struct class_options {
    std::string program;  // empty for a homework
    std::string dir;
    std::string html;  // files to write the report to, if not empty
    std::string csv;
    bool strict = false;  // every group decides, not the exercise rows alone
    std::string junit = {};
};

// `check PROGRAM --class DIR`: checks every submission in the class folder against `rows` (the
// rows of the groups asked for, of every exercise: a homework takes each submission's own), writes
// the Markdown table to `out`, the HTML, CSV and JUnit files asked for, and beside the first of
// them a page for each learner with their own check. Each compiler's messages are kept for the
// report and written, their control characters escaped, on standard error. Returns the exit
// status: 0 when every learner passed every deciding row, 1 when one did not, 2 when there is
// nothing to check or a report cannot be written (with a message on standard error).
int class_command(const std::vector<console_exercises::row>& rows, const class_options& options,
                  const std::optional<console_exercises::library_place>& library, std::ostream& out);

}  // namespace class_report
