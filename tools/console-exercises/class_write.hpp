// Writing a report's file so that no one sees half of it and no link planted at its path is
// followed.
#pragma once

#include <string>

namespace class_report {

// Writes `content` to `path` by a new file beside it renamed over it, so that a reader never sees
// half a report. A symbolic link, or anything but a regular file, at `path` is refused, not
// followed. Returns the error, or an empty string.
std::string write_safely(const std::string& path, const std::string& content);

}  // namespace class_report
