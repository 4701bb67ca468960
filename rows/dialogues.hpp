// The dialogue tables: for each program, rows of what is typed into it and exactly what it must
// write. Plain data, built without a test framework: the dialogue tests run the rows through pipes,
// and the exercise checker's rows (rows.json) are recorded from them by update-rows.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct dialogue {
    std::string name;  // the row's name: letters, digits and underscores
    std::string program;
    std::string input;   // standard input, all of it; closed after it
    std::string output;  // standard output, byte for byte
    int status = 0;
    std::string error = {};  // standard error, byte for byte
    // The checker's group of the row: "exercise", "turkish" or "bad input". Empty: worked out by
    // the rule in export-rows (the library's answers to bad input, Turkish text, the rest). A row
    // whose behaviour the program's page states as the exercise's is "exercise" whatever its
    // status or standard error.
    std::string group = {};
};

// The rows of each group of programs, in the order of their tables.
std::vector<dialogue> records_dialogues();
std::vector<dialogue> arrays_dialogues();
std::vector<dialogue> text_dialogues();
std::vector<dialogue> arithmetic_dialogues();

// Every row, group after group.
std::vector<dialogue> all_dialogues();

// The rows of the given programs, in table order.
std::vector<dialogue> dialogues_of(std::initializer_list<std::string_view> programs);

}  // namespace support
