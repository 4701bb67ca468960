/*
 * Supplies the array programs' dialogues: an empty list gives no input at all, while a key line
 * with empty text still becomes one line break in input_of().
 */
#include "scripts.hpp"

namespace support {

const std::vector<script> arrays_scripts = {
    {"array-min-max", {{reads::key, ""}}},
    {"min-max-report", {}},
    {"min-max-lines", {}},
    {"array-largest", {}},
    {"most-frequent-value", {{reads::key, ""}}},
    {"most-repeated-value", {{reads::key, ""}}},
    {"descending-sort", {}},
    {"five-number-sum",
     {{reads::number, "1"},
      {reads::number, "2"},
      {reads::number, "3"},
      {reads::number, "4"},
      {reads::number, "5"}}},
    {"random-largest", {{reads::key, ""}}},
};

}  // namespace support
