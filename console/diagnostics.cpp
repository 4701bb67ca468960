#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.hpp"
#include "output.hpp"
#include "platform.hpp"

namespace console {
namespace {

// Writes "<program>: <message>\n" on standard error in one piece, after whatever the program has
// written to standard output so far, so that the two read in order on one screen.
void report(const char* format, va_list arguments)
{
    output::flush();
    char line[512];
    int length = std::snprintf(line, sizeof line, "%s: ", platform::program_name());
    length = length < 0 ? 0 : length;
    const int message = std::vsnprintf(line + length, sizeof line - length, format, arguments);
    std::size_t size = std::strlen(line);
    if (message >= 0 && size == sizeof line - 1) {
        size = sizeof line - 2;  // cut to fit; the line break still ends it
    }
    line[size++] = '\n';
    platform::write_error(line, size);
}

}  // namespace

void warn(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    report(format, arguments);
    va_end(arguments);
}

void fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    report(format, arguments);
    va_end(arguments);
    std::exit(1);
}

void fail(status why)
{
    switch (why) {
    case status::not_a_number:
        fail("not a number");
    case status::out_of_range:
        fail("number out of range");
    case status::end_of_input:
    case status::stored:
        break;
    }
    fail("unexpected end of input");
}

}  // namespace console
