// The console library in a web page, compiled to WebAssembly. The page holds the terminal and its
// line discipline (web/site/terminal.js): a read gets what the learner has typed and entered, one
// line at a time as from a terminal, and the key wait one key, unechoed. Both wait without
// freezing the page: the program is suspended meanwhile (Asyncify) and resumed when keys come.
#include <cerrno>
#include <cstring>

#include "platform.hpp"

// The page's side, in web/console_library.js.
extern "C" {
// Copies up to `size` typed bytes into `buffer`, waiting for them: the count, 0 at the end of
// input, -1 when the program has no terminal.
int console_web_read(char* buffer, std::size_t size);
// Shows bytes on the terminal, standard error (`error` true) in its own colour. False when the
// program has no terminal.
bool console_web_write(const char* data, std::size_t size, bool error);
// Whether the terminal holds input entered ahead (a line, or what Ctrl-D handed over), echoed as
// it was typed, that the next read takes at once.
bool console_web_typed_ahead();
void console_web_discard();
void console_web_read_key();
// Copies the program's name, zero-terminated, into `buffer`.
void console_web_program_name(char* buffer, std::size_t size);
}

namespace console::platform {

std::ptrdiff_t read_input(char* buffer, std::size_t size)
{
    const int got = console_web_read(buffer, size);
    if (got < 0) {
        errno = EIO;
    }
    return got;
}

bool write_output(const char* data, std::size_t size)
{
    if (!console_web_write(data, size, false)) {
        errno = EIO;
        return false;
    }
    return true;
}

void write_error(const char* data, std::size_t size)
{
    console_web_write(data, size, true);
}

const char* last_error()
{
    return std::strerror(errno);
}

const char* program_name()
{
    static char name[64];
    if (name[0] == '\0') {
        console_web_program_name(name, sizeof name);
    }
    return name;
}

// The page's terminal is all three.
bool is_terminal(stream /*which*/)
{
    return true;
}

bool typed_ahead()
{
    return console_web_typed_ahead();
}

void discard_typeahead()
{
    console_web_discard();
}

void restore_terminal()
{
    // Nothing to do: the page's terminal keeps no settings of the program's.
}

void read_key()
{
    console_web_read_key();
}

}  // namespace console::platform
