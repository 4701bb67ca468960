// What `start` writes into a learner's new folder: the page, a source with an empty main, in C++
// with the console library or in plain C, and a build file.
#pragma once

#include <string>

namespace console_exercises {

struct starter {
    std::string source_name;  // main.cpp or main.c
    std::string source;
    std::string build_file;  // CMakeLists.txt
};

// `check_line` is the command that checks the folder, written into the source's first comment.
starter starter_files(const std::string& name, const std::string& description, const std::string& check_line,
                      bool plain_c);

// Whether `text` is a source as start wrote it, with an empty main: nothing of a learner's in it.
bool untouched_start(const std::string& text);

}  // namespace console_exercises
