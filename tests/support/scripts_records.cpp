/*
 * Supplies the dialogues of the record programs, where the kind of read changes from line to line,
 * so the order of the entries matters.
 */
#include "scripts.hpp"

namespace support {

// Each number in quiz-grader is followed by ten words: one per line after 101, all on a single
// line after 102 and 103. A changed line must keep its group at ten.
const std::vector<script> records_scripts = {
    {"quiz-grader",
     {{reads::number, "101"},
      {reads::word, "a"},
      {reads::word, "b"},
      {reads::word, "c"},
      {reads::word, "d"},
      {reads::word, "a"},
      {reads::word, "b"},
      {reads::word, "c"},
      {reads::word, "a"},
      {reads::word, "b"},
      {reads::word, "a"},
      {reads::number, "102"},
      {reads::word, "a b e e e e e e e e"},
      {reads::number, "103"},
      {reads::word, "e e e e e e e e e e"}}},
    {"student-records",
     {{reads::word, "alpha"},
      {reads::real, "50"},
      {reads::number, "1 2 3"},
      {reads::word, "beta"},
      {reads::real, "60"},
      {reads::number, "4 5 6"},
      {reads::word, "gamma"},
      {reads::real, "70"},
      {reads::number, "7 8 9"}}},
    {"grade-card",
     {{reads::line, "alpha beta"},
      {reads::line, "Mathematics"},
      {reads::line, "123"},
      {reads::real, "50"},
      {reads::real, "70"}}},
    {"union-overlay", {}},
    {"byte-bits", {}},
};

}  // namespace support
