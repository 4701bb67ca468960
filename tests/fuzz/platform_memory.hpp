// What the fuzz target's platform reads from and writes to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace memory {

struct feed {
    std::string bytes;                // all of standard input
    std::vector<std::size_t> chunks;  // the sizes read hands out in turn; empty: all at once
    std::size_t at = 0;
    std::size_t turn = 0;
};

inline feed input;
inline std::string output;               // standard output, as written
inline std::vector<std::string> errors;  // each write to standard error

}  // namespace memory
