#include "scripts.hpp"

namespace support {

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
};

}  // namespace support
