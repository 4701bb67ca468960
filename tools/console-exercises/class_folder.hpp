// A class folder's entries: the learners' submissions in it, for one exercise or for a homework,
// and every other entry with why it is not checked.
#pragma once

#include <string>
#include <vector>

#include "class_report.hpp"

namespace class_report {

struct submission {
    std::string learner;  // the entry's name, without the extension of a source file
    std::string path;
    std::string program = {};  // the exercise it is checked as
};

struct class_entries {
    std::vector<submission> found;  // by learner's name (then exercise)
    std::vector<skipped> not_checked;
};

// The submissions in `dir`, by learner's name; every other entry listed with why it was not
// checked. Throws std::runtime_error when `dir` cannot be read.
class_entries submissions(const std::string& dir);

// A homework's submissions in `dir`: a folder per learner holding, for each exercise among
// `programs` it does, PROGRAM.c, PROGRAM.cpp, a folder PROGRAM or an executable PROGRAM.
class_entries homework_submissions(const std::string& dir, const std::vector<std::string>& programs);

// The text of a submission's source file (of the one in its folder), at most 1 MiB; empty for an
// executable.
std::string source_of(const std::string& path);

}  // namespace class_report
