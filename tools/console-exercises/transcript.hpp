// A program page's transcripts as rows: the blocks between "```transcript" and "```", each read
// by the marks docs/programs/README.md explains, and what the page says of its output's last line
// break. Plain text work, without system calls or JSON, so that any build (the page's too) has it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rows.hpp"

namespace console_exercises {

// A transcript that breaks the marking rules; the message says which rule, and where.
struct transcript_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The transcript blocks of a program's page: the lines between "```transcript" and "```". With
// `closed`, it is set to whether the last block was closed.
std::vector<std::vector<std::string>> transcript_blocks(std::string_view page, bool* closed = nullptr);

// The `number`th transcript (from 1) of `program`'s page as a row named "page", "page_2", ...:
// «line» typed with Enter and echoed, ‹key› a key, ‹Ctrl-D› the end of input, {0-99} a number that
// varies, and the shell's prompt $ where the program leaves the cursor. Its group is worked out
// as for a table's row; its final line break is left to the caller, which knows the program's.
// Throws transcript_error.
row transcript_row(const std::string& program, const std::vector<std::string>& lines, int number);

// What the page says of how the program's own output ends: "The output ends with a line break."
// (true) or "... without a line break." (false); none where it says neither.
std::optional<bool> stated_final_break(std::string_view page);

}  // namespace console_exercises
