#include "scripts.hpp"

namespace support {

// word-initials' key wait reads nothing from a pipe, so its script types no key.
const std::vector<script> text_scripts = {
    // Typed all at once on a terminal, the lines fall to the discard before a sentence: it waits.
    {"letter-counter",
     {{reads::line, "bir iki uc"},
      {reads::character, "i"},
      {reads::line, "10 20 30"},
      {reads::character, "0"}},
     true},
    {"text-length", {{reads::line, "merhaba"}}},
    {"character-counter", {{reads::line, "iki uc"}, {reads::key, ""}}},
    {"textgauge", {}},
    {"name-repeater", {{reads::line, "Ali"}}},
    {"uppercase-converter", {{reads::line, "Merhaba dunya 12!"}}},
    {"word-initials", {{reads::line, "bugun hava cok guzel"}}, true},
};

}  // namespace support
