#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.hpp"
#include "console.hpp"
#include "input.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// Writes "<program>: <message>\n" on standard error in one piece, after whatever the program has
// written to standard output so far, so that the two read in order on one screen; on a terminal,
// on a line of its own.
void write_diagnostic(const char* format, va_list arguments)
{
    output::flush();
    const char* const line_break = terminal::diagnostic_needs_line_break() ? "\n" : "";
    char line[512];
    // Each part is cut to fit, and the line break still ends the line: it is at most 511 bytes.
    const int named = std::snprintf(line, sizeof line, "%s%s: ", line_break, platform::program_name());
    const std::size_t length = named < 0 ? 0 : std::min(static_cast<std::size_t>(named), sizeof line - 2);
    line[length] = '\0';
    std::vsnprintf(line + length, sizeof line - 1 - length, format, arguments);
    std::size_t size = std::strlen(line);
    line[size++] = '\n';
    platform::write_error(line, size);
}

// The text a rejected number read, in quotes and in UTF-8 like all output; "..." follows a text
// cut short. A control character shows as '?', so that none reaches the terminal.
struct quoted {
    char text[input::quoted_characters * 3 + sizeof "\"...\""];

    explicit quoted(status why)
    {
        const input::text rejected = input::rejected(why);
        char* out = text;
        *out++ = '"';
        for (std::size_t i = 0; i < rejected.size; ++i) {
            const auto byte = static_cast<unsigned char>(rejected.characters[i]);
            if (byte < ' ' || byte == 0x7F) {
                *out++ = '?';
            } else {
                out += codepage::to_utf8(byte, out);
            }
        }
        *out++ = '"';
        if (rejected.cut) {
            std::memcpy(out, "...", 3);
            out += 3;
        }
        *out = '\0';
    }
};

// Whether the rejected text begins as a decimal written with a comma does: a comma, then a digit.
bool decimal_comma()
{
    const input::text rejected = input::rejected(status::not_a_number);
    return rejected.size >= 2 && rejected.characters[0] == ',' && rejected.characters[1] >= '0' &&
           rejected.characters[1] <= '9';
}

}  // namespace

void warn(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    write_diagnostic(format, arguments);
    va_end(arguments);
}

void fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    write_diagnostic(format, arguments);
    va_end(arguments);
    std::exit(1);
}

void report(status why)
{
    switch (why) {
    case status::not_a_number:
        warn("not a number: %s%s", quoted(why).text,
             decimal_comma() ? " (decimals are written with a point)" : "");
        return;
    case status::out_of_range:
        warn("number out of range: %s", quoted(why).text);
        return;
    case status::end_of_input:
        warn("unexpected end of input");
        return;
    case status::stored:
        return;
    }
}

void fail(status why)
{
    // Nothing stored and no reason given: the input can only have ended.
    report(why == status::stored ? status::end_of_input : why);
    std::exit(1);
}

}  // namespace console
