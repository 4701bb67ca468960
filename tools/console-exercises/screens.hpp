// How a screen compares with a row's: exactly, or for a page's transcript with its number marks
// and without the blanks at the ends of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console_exercises {

enum class match {
    same,     // exactly
    partial,  // not yet: the screen may still grow into it
    differs,
};

// The screen as a page writes it: no blanks at the end of a line.
std::string without_trailing_blanks(std::string_view text);

// The transcript blocks of a program's page: the lines between "```transcript" and "```". With
// `closed`, it is set to whether the last block was closed.
std::vector<std::vector<std::string>> transcript_blocks(std::string_view page, bool* closed = nullptr);

// `text` as it may stand in HTML or XML text and attribute values: & < > " escaped.
std::string markup_escaped(std::string_view text);

// How `screen` compares with `expected`; with `page`, {0-99} in `expected` matches 0 or a number
// from 1 to 99, {largest} the largest of the numbers those before it matched, and `screen` is
// taken without trailing blanks. `difference` is set to where they
// first differ in `expected`.
match compare(std::string_view expected, std::string_view screen, bool page,
              std::size_t* difference = nullptr);

}  // namespace console_exercises
