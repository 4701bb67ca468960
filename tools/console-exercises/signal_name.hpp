// A signal as a learner reads it: its name and what it means, as the C library has them.
#pragma once

#include <string>

namespace console_exercises {

// "SIGSEGV, Segmentation fault"; the number where the C library names none.
std::string signal_name(int signal);

}  // namespace console_exercises
