// What the command needs of its system: where it is installed, whether it writes to a terminal,
// and a pager for a page. One file for POSIX systems, one for Windows.
#pragma once

#include <filesystem>
#include <string>

namespace console_exercises::platform {

// The running command's own file; empty when the system cannot tell.
std::filesystem::path own_path();

// Whether standard output is a terminal (a console on Windows).
bool output_is_terminal();

// Shows `text` through $PAGER, else less (more on Windows); false when no pager ran, so that the
// caller writes the text itself.
bool page(const std::string& text);

}  // namespace console_exercises::platform
