/*
 * Supplies the arithmetic programs' dialogues as constant data that all_scripts() copies into its
 * list.
 */
#include "scripts.hpp"

namespace support {

// A const at namespace scope is local to its file unless declared extern first, so the include
// above is what lets all_scripts() link to it. endless-sum types the same lines as sum-until-zero,
// but sets waits_after because the 0 does not end it.
const std::vector<script> arithmetic_scripts = {
    {"two-operand-calculator", {{reads::character, "*"}, {reads::number, "6"}, {reads::number, "7"}}},
    {"digit-counter", {{reads::number, "-123"}}},
    {"odd-even-sums",
     {{reads::number, "4"},
      {reads::number, "1"},
      {reads::number, "2"},
      {reads::number, "3"},
      {reads::number, "-5"}}},
    {"power-loop", {{reads::number, "2"}, {reads::number, "10"}}},
    {"power-function", {{reads::number, "2"}, {reads::number, "10"}}},
    {"square-by-pointer", {}},
    {"sum-until-zero",
     {{reads::number, "5"}, {reads::number, "3"}, {reads::number, "-2"}, {reads::number, "0"}}},
    // Ends with the input, its only end.
    {"endless-sum",
     {{reads::number, "5"}, {reads::number, "3"}, {reads::number, "-2"}, {reads::number, "0"}},
     true},
    {"quadratic-root", {{reads::number, "1 -5 6"}}},
};

}  // namespace support
