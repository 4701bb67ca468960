// A signal by name: see signal_name.hpp. Apart from the hints, for glibc alone has the names.
#include "signal_name.hpp"

#include <csignal>
#include <cstring>

namespace console_exercises {

std::string signal_name(int signal)
{
#if defined(__GLIBC__)
    const char* abbreviation = ::sigabbrev_np(signal);
#else
    // Elsewhere (the page's build) the signals a learner's program meets.
    const char* abbreviation = signal == SIGABRT   ? "ABRT"
                               : signal == SIGFPE  ? "FPE"
                               : signal == SIGSEGV ? "SEGV"
                               : signal == SIGILL  ? "ILL"
                                                   : nullptr;
#endif
    const char* description = ::strsignal(signal);
    std::string name = abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
    return description != nullptr ? name + ", " + description : name;
}

}  // namespace console_exercises
