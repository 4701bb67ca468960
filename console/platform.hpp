// What the console library needs from the operating system. One implementation per platform;
// nothing outside the library sees this header.
#pragma once

#include <cstddef>

namespace console::platform {

// Reads up to `size` bytes of standard input, waiting for at least one. Returns the count, 0 at
// the end of input, or -1 when the read failed (last_error() says why).
std::ptrdiff_t read_input(char* buffer, std::size_t size);

// Writes all `size` bytes to standard output; false when that failed.
bool write_output(const char* data, std::size_t size);

// Writes to standard error as well as it can; nothing is reported about that.
void write_error(const char* data, std::size_t size);

// The last system error as text, for a diagnostic.
const char* last_error();

// The name the program was started by, without its directory.
const char* program_name();

// The standard streams, numbered as their POSIX descriptors.
enum class stream { input = 0, output = 1, error = 2 };

// Whether the stream is a terminal (on Windows a console).
bool is_terminal(stream which);

// Whether standard input, a terminal, holds a line typed ahead: one that a read takes at once, and
// whose echo the terminal showed as it was typed. (A Windows console echoes a line as it is read.)
bool typed_ahead();

// Drops what the terminal holds typed but not yet read.
void discard_typeahead();

// Puts back what the program changed on the terminal for its run (on Windows the console's code
// pages). Called last as the program ends, after its final output went out or failed to.
void restore_terminal();

// Waits on the terminal for one key, without echo and without Enter, and consumes all of its bytes.
// The terminal's settings are restored before it returns, or before a signal ends the program.
void read_key();

}  // namespace console::platform
