// The output buffer, as the rest of the library uses it.
#pragma once

namespace console::output {

// Writes out what the buffer holds. A failure is reported and ends the program with status 1.
void flush();

}  // namespace console::output
