// How each program meets input that its valid script does not type: the facts that the bad-input
// battery holds every program to. The project's rules are the default; the table lists only the
// programs whose own texts, or whose loops, say otherwise.
#pragma once

#include <string>
#include <string_view>

namespace support {

// What the end of input does where a read still waits for something.
enum class at_end {
    fails,         // "unexpected end of input", status 1, no result
    ends_quietly,  // a loop that runs until stopped: status 0, nothing on standard error
};

// What a number read does with a word, or with a number that its type cannot hold.
enum class bad_number {
    fails,         // the error, status 1, no result
    asks_again,    // the error, the rest of the line dropped, nothing added, the prompt again
    read_as_text,  // the program's own text takes it as the text that follows (not a number only)
};

struct handling {
    std::string program;
    at_end end = at_end::fails;
    bad_number not_a_number = bad_number::fails;
    bad_number out_of_range = bad_number::fails;
    // For asks_again: the prompt written once before each number is read.
    std::string prompt = {};
    // False where the program drops the rest of a long word on purpose, without a warning.
    bool warns_when_cut = true;
    // False where two runs on the same input may write different results (random numbers).
    bool repeatable = true;
};

// The handling of `program`: its entry in the table, or the project's rules.
const handling& handling_of(std::string_view program);

}  // namespace support
