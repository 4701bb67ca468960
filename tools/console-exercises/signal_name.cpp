// A signal by name: see signal_name.hpp. Apart from the hints, for glibc alone has the names.
#include "signal_name.hpp"

#include <cstring>

namespace console_exercises {

std::string signal_name(int signal)
{
#if defined(__GLIBC__)
    const char* abbreviation = ::sigabbrev_np(signal);
#else
    const char* abbreviation = nullptr;
#endif
    const char* description = ::strsignal(signal);
    std::string name = abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
    return description != nullptr ? name + ", " + description : name;
}

}  // namespace console_exercises
