// The messages in the user's language: see translate.hpp.
#include "translate.hpp"

#include <clocale>

#if __has_include(<libintl.h>) && !defined(_WIN32)
#include <libintl.h>
#define CONSOLE_EXERCISES_GETTEXT 1
#endif

namespace console_exercises {
namespace {

constexpr const char* domain = "console-exercises";

}  // namespace

void start_translations(const std::string& locale_dir)
{
#ifdef CONSOLE_EXERCISES_GETTEXT
    // Messages and characters only: numbers are written the same in every language here.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    ::bindtextdomain(domain, locale_dir.c_str());
    ::bind_textdomain_codeset(domain, "UTF-8");
#else
    (void)locale_dir;
    (void)domain;
#endif
}

const char* translated(const char* message)
{
#ifdef CONSOLE_EXERCISES_GETTEXT
    return ::dgettext(domain, message);
#else
    return message;
#endif
}

}  // namespace console_exercises
