// Manners on a terminal: a diagnostic starts on a line of its own, output after a line that the
// user ended without a line break (Ctrl-D) starts on a new one, and a program whose last output
// did not end a line has it ended as it exits, so that the shell's prompt starts on its own line.
// Only what shows on a terminal changes: pipes and files get exactly the program's bytes.
#pragma once

namespace console::terminal {

// Standard output has written bytes, the last of them `last`.
void output_written(char last);

// Before output is written to standard output: whether a line break must come first, to end the
// echo of a line that the user ended without one.
bool output_needs_line_break();

// Before a read from standard input, ahead of the output flushed for it: whether what the read
// will take was typed ahead, its echo shown already.
bool echoed_before_read();

// A read from standard input got bytes, the last of them `last`, `echoed` before it as
// echoed_before_read() said: on a terminal their echo has moved the cursor, unless output came
// after it.
void input_read(char last, bool echoed);

// For a diagnostic on standard error, which ends its own line: whether a line break must come first
// to end the line the cursor stands in.
bool diagnostic_needs_line_break();

// As the program ends, after its last output: ends the line the cursor stands in on standard
// output, if it is inside one.
void end_line_at_exit();

}  // namespace console::terminal
