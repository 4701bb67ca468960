// The input buffer, as the rest of the library and its tests use it.
#pragma once

#include <cstddef>

#include "console.hpp"

namespace console::input {

// How many characters of a rejected number a diagnostic quotes.
inline constexpr std::size_t quoted_characters = 20;

struct text {
    const char* characters;
    std::size_t size;  // at most `quoted_characters`
    bool cut;          // the text went on
};

// What the last number read rejected, for its diagnostic: with not_a_number the word left unread,
// with out_of_range the characters it consumed. Valid until the next read.
text rejected(status why);

// Forgets all input read or buffered, as at the program's start: for a test that runs many
// inputs through the library in one process.
void reset();

}  // namespace console::input
