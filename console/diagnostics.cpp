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

// The longest diagnostic line, its line break included.
constexpr std::size_t longest_line = 511;
// The longest message in UTF-8: the rest of the line is room for the program's name.
constexpr std::size_t longest_message = 384;

// Writes "<program>: <message>\n" on standard error in one piece, after whatever the program has
// written to standard output so far, so that the two read in order on one screen; on a terminal,
// on a line of its own. The message is the program's text, Windows-1254 like all it prints, and
// goes out in UTF-8 as its output does. A long name is shortened to fit the line, never the
// message.
void write_diagnostic(const char* format, va_list arguments)
{
    output::flush();
    char text[longest_message / 3 + 1];
    std::vsnprintf(text, sizeof text, format, arguments);
    char message[longest_message];
    std::size_t message_size = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        message_size += codepage::to_utf8(static_cast<unsigned char>(*c), message + message_size);
    }
    char line[longest_line + 1];
    std::size_t size = 0;
    if (terminal::diagnostic_needs_line_break()) {
        line[size++] = '\n';
    }
    const char* const name = platform::program_name();
    const std::size_t room = longest_line - 1 - size - 2 - message_size;
    const std::size_t name_size = std::min(std::strlen(name), room);
    // The line is written by its size: it needs no terminating zero.
    const auto add = [&](const char* text, std::size_t count) {
        std::copy_n(text, count, line + size);
        size += count;
    };
    add(name, name_size);
    add(": ", 2);
    add(message, message_size);
    line[size++] = '\n';
    platform::write_error(line, size);
}

// The text a rejected number read, in quotes; "..." follows a text cut short. A control character
// shows as '?', so that none reaches the terminal.
struct quoted {
    char text[input::quoted_characters + sizeof "\"...\""];

    explicit quoted(status why)
    {
        const input::text rejected = input::rejected(why);
        char* out = text;
        *out++ = '"';
        for (std::size_t i = 0; i < rejected.size; ++i) {
            const auto byte = static_cast<unsigned char>(rejected.characters[i]);
            *out++ = byte < ' ' || byte == 0x7F ? '?' : static_cast<char>(byte);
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
