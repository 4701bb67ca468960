// One valid, complete dialogue for each program, line by line, with what the program reads each
// typed line with. Tests that vary the input (bad input, benchmarks) start from these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// What a program reads a typed line with.
enum class reads {
    number,     // "%d", possibly several on one line
    real,       // "%f"
    word,       // "%s", possibly several on one line
    line,       // a line read
    character,  // "%c": the first character of the line
    key,        // a final wait for a character or a key
};

struct typed {
    reads as;
    std::string text;  // without its line break
};

struct script {
    std::string program;
    std::vector<typed> lines;  // empty for a program that reads nothing
    // On a terminal, the program still waits once its lines are typed, though they do not end in a
    // key wait: for more input, or for a key that it waits for on a terminal alone.
    bool waits_after = false;
};

// The scripts of each group, and all of them.
extern const std::vector<script> records_scripts;
extern const std::vector<script> arrays_scripts;
extern const std::vector<script> text_scripts;
extern const std::vector<script> arithmetic_scripts;
std::vector<script> all_scripts();

// The standard input a script types: each line followed by a line break.
std::string input_of(const script& s);

}  // namespace support
