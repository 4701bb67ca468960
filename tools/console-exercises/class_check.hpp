// Checking a whole class: every entry of a folder is one learner's submission (a folder, a .c or
// .cpp file, or an executable, named after the learner), checked against one exercise's rows,
// as many at a time as the processors the command may use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "class_report.hpp"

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

// Checks every submission with `check_one`, `jobs` at a time, and returns the learners in the
// order of `entries`. `check_one` must be callable from several threads at once; an exception
// from it marks that learner's rows as not run, with its message as the problem.
std::vector<learner> check_all(const std::vector<submission>& entries,
                               const std::function<learner(const submission&)>& check_one, unsigned jobs);

}  // namespace class_report
