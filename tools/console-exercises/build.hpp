// Making a program of what a learner hands in: an executable, a C or C++ source file, or a folder
// holding one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace console_exercises {

// Where the console library is, for a learner's source that includes console.hpp.
struct library_place {
    std::string include = {};  // the folder that holds console.hpp
    std::string library = {};  // the static library
    std::string flags = {};    // what the compiler needs besides, for a build tree's library
};

// A learner's hand-in made ready to run: an executable to check, or why there is none.
struct prepared {
    std::string executable = {};
    std::string error = {};      // empty when there is an executable
    std::string build_dir = {};  // a folder to remove after the check, if a source was compiled
    // What the compiler wrote on its standard output and error, as it wrote it: at most
    // compiler_output_limit bytes, then a line that says it was cut.
    std::string compiler_output = {};
    std::string source = {};                        // the source compiled, if one was
    std::vector<std::string> compile_command = {};  // how it was compiled
};

constexpr std::size_t compiler_output_limit = 64 * 1024;

// `path` is an executable, a .c or .cpp file, or a folder holding one source file (such as one
// made by `start`). Sources are compiled with $CC / $CXX (else cc / c++) into a new folder, as
// an executable named `name`: the name the program is known by in what it writes. The compiler
// writes nothing itself: its messages are kept in the result. It is stopped after a minute.
prepared prepare(const std::string& path, const std::string& name,
                 const std::optional<library_place>& library);

// The source of `first` built again with AddressSanitizer and UndefinedBehaviorSanitizer and
// debugging information, for a run that crashed: the sanitizers name the line. Its error is set
// where the compiler has no sanitizers (or the source does not build so).
prepared build_sanitized(const prepared& first, const std::string& name,
                         const std::optional<library_place>& library);

}  // namespace console_exercises
