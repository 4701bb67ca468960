// The files of a new folder for a learner's solution: see command_start.hpp.
#include "command_start.hpp"

#include <cctype>
#include <regex>

namespace console_exercises {

// Builds the texts in memory and writes no file. The two sources, without comments and blanks,
// must stay equal to the strings in untouched_start, so a change to either one has to be made
// there too.
starter starter_files(const std::string& name, const std::string& description, const std::string& check_line,
                      bool plain_c)
{
    const std::string comment = name + ": " + description + "\nThe exercise is " + name +
                                ".md beside this file. Check your solution with\n    " + check_line;
    starter s;
    if (plain_c) {
        s.source_name = "main.c";
        // The comment has several lines. Here the later ones are indented to stand under the
        // first; in C++ each needs its own slashes to remain a comment.
        s.source = "/* " + std::regex_replace(comment, std::regex("\n"), "\n   ") +
                   " */\n#include <stdio.h>\n\nint main(void)\n{\n    return 0;\n}\n";
    } else {
        s.source_name = "main.cpp";
        s.source = "// " + std::regex_replace(comment, std::regex("\n"), "\n// ") +
                   "\n#include \"console.hpp\"\n\nint main()\n{\n}\n";
    }
    // Only the language of the source is enabled, so CMake does not look for the other compiler.
    const std::string language = plain_c ? "C" : "CXX";
    s.build_file =
        "cmake_minimum_required(VERSION 3.25)\nproject(" + name + " LANGUAGES " + language + ")\n\n";
    if (plain_c) {
        // The math library is linked from the start, so that functions of math.h work without a
        // change to this file.
        s.build_file +=
            "add_executable(" + name + " main.c)\ntarget_link_libraries(" + name + " PRIVATE m)\n";
    } else {
        // Only the C++ folder depends on the installed console-exercises package, so CMake must be
        // able to find it there.
        s.build_file += "find_package(console-exercises REQUIRED)\n\nadd_executable(" + name +
                        " main.cpp)\ntarget_compile_features(" + name + " PRIVATE cxx_std_20)\n" +
                        "target_link_libraries(" + name + " PRIVATE console-exercises::console)\n";
    }
    return s;
}

bool untouched_start(const std::string& text)
{
    // Comments and blanks aside, what either starting source holds.
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    // All blanks go, even those between words, which is why the strings below read intmain and
    // return0. Reformatting the file or adding comments still counts as untouched, while one added
    // statement does not.
    std::string code;
    for (const char c : std::regex_replace(text, comments, "")) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            code += c;
        }
    }
    return code == "#include\"console.hpp\"intmain(){}" || code == "#include<stdio.h>intmain(void){return0;}";
}

}  // namespace console_exercises
