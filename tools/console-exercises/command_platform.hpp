// What the command needs of its system: where it is installed, whether it writes to a terminal,
// and a pager for a page. One file for POSIX systems, one for Windows.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "build.hpp"
#include "check.hpp"
#include "rows.hpp"

namespace console_exercises::platform {

// The running command's own file; empty when the system cannot tell.
std::filesystem::path own_path();

// Whether standard output is a terminal (a console on Windows).
bool output_is_terminal();

// Shows `text` through $PAGER, else less (more on Windows); false when no pager ran, so that the
// caller writes the text itself.
bool page(const std::string& text);

// The rows that ended by a signal, run again with a build under the sanitizers, whose report of
// the fault and its line is added to the row's hints. Only where the check compiled the source
// and the compiler has them.
void explain_crashes(std::vector<row_result>& results, const std::vector<row>& rows, const prepared& ready,
                     const std::string& program, const std::optional<library_place>& library);

// The rows run against `executable`, and what the result must say besides about how they ran (on
// Windows: through pipes, and which rows could not run so). The caller writes both: code below
// the command line writes nothing itself.
struct rows_run {
    std::vector<row_result> results;
    std::vector<std::string> notes;
};
// `finished`, where given, is called with each row's result in their order as soon as it is done.
rows_run run_rows(const std::string& executable, const std::vector<row>& rows,
                  const std::function<void(const row_result&)>& finished);

}  // namespace console_exercises::platform
