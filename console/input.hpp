// The input buffer, as the rest of the library and its tests use it.
#pragma once

namespace console::input {

// Forgets all input read or buffered, as at the program's start: for a test that runs many
// inputs through the library in one process.
void reset();

}  // namespace console::input
