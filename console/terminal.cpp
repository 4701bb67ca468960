#include "terminal.hpp"

#include "platform.hpp"

namespace console::terminal {
namespace {

// Whether the terminal's cursor stands inside a line, as far as the program moved it: after the
// last output that it showed, or after the echo of the last line typed. A program starts where
// the shell's command line ended, at the start of a line.
bool inside_line = false;
// Whether the cursor stands inside a line because of the echo of a line that the user ended
// without a line break (Ctrl-D), with no output after it yet.
bool inside_echoed_line = false;
// Whether output was shown since echoed_before_read() was asked.
bool output_since_asked = false;

}  // namespace

void output_written(char last)
{
    if (platform::is_terminal(platform::stream::output)) {
        inside_line = last != '\n';
        inside_echoed_line = false;
        output_since_asked = true;
    }
}

bool output_needs_line_break()
{
    const bool needed = inside_echoed_line && platform::is_terminal(platform::stream::output);
    inside_echoed_line = false;
    return needed;
}

bool echoed_before_read()
{
    output_since_asked = false;
    return platform::is_terminal(platform::stream::input) && platform::typed_ahead();
}

void input_read(char last, bool echoed)
{
    if (platform::is_terminal(platform::stream::input) && !(echoed && output_since_asked)) {
        inside_line = last != '\n';
        inside_echoed_line = inside_line;
    }
}

bool diagnostic_needs_line_break()
{
    if (!platform::is_terminal(platform::stream::error)) {
        return false;
    }
    const bool needed = inside_line;
    inside_line = false;
    inside_echoed_line = false;
    return needed;
}

void end_line_at_exit()
{
    if (inside_line && platform::is_terminal(platform::stream::output)) {
        platform::write_output("\n", 1);
        inside_line = false;
    }
}

}  // namespace console::terminal
