// A row made into a run through pipes: the lines sent at once, the key not pressed, and the
// expected output the screen without the echo of what was typed.
#include "pipe_row.hpp"

#include <gtest/gtest.h>

namespace {

using console_exercises::row;
using console_exercises::step;

TEST(PipeRow, TheScreenWithoutTheEchoAndNoKeySent)
{
    row r;
    r.steps = {{step::kind::line, "3\n", "How many? "},
               {step::kind::line, "7 8\n", "How many? 3\nNumbers: "},
               {step::kind::key, "x", "How many? 3\nNumbers: 7 8\nSum 15\nPress a key"}};
    r.screen = "How many? 3\nNumbers: 7 8\nSum 15\nPress a key\nbye\n";
    const auto p = console_exercises::through_pipes(r);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->input, "3\n7 8\n");
    EXPECT_EQ(p->expected, "How many? Numbers: Sum 15\nPress a key\nbye\n");
    EXPECT_TRUE(p->presses_keys);
}

TEST(PipeRow, RowsAPipeCannotRun)
{
    row early_end;
    early_end.steps = {{step::kind::end_of_input, "", "Name: "}};
    early_end.screen = "Name: \nunexpected end of input\n";
    EXPECT_FALSE(console_exercises::through_pipes(early_end).has_value());
    // A step typed before the screen showed what it follows: echo and output cannot be told apart.
    row ahead;
    ahead.steps = {{step::kind::line, "1\n", "A: "}, {step::kind::line, "2\n", "A: B: "}};
    ahead.screen = "A: 1\nB: 2\n";
    EXPECT_FALSE(console_exercises::through_pipes(ahead).has_value());
}

// Through pipes the output's last byte is the program's own: the row's rule for it holds, and
// blanks at the end of a line never count.
TEST(PipeRow, TheFinalLineBreakByTheRowsRule)
{
    row r;
    r.steps = {{step::kind::line, "5\n", "n = "}};
    r.screen = "n = 5\nSum is 5\n";
    const struct {
        const char* output;
        console_exercises::final_break rule;
        bool matches;
    } cases[] = {
        {"n = Sum is 5\n", console_exercises::final_break::with, true},
        {"n = Sum is 5", console_exercises::final_break::with, false},
        {"n = Sum is 5  \n", console_exercises::final_break::with, true},
        {"n = Sum is 5", console_exercises::final_break::without, true},
        {"n = Sum is 5  ", console_exercises::final_break::without, true},
        {"n = Sum is 5\n", console_exercises::final_break::without, false},
        {"n = Sum is 5", console_exercises::final_break::not_judged, true},
        {"n = Sum is 5\n", console_exercises::final_break::not_judged, true},
        {"n = Sum is 5\n\n", console_exercises::final_break::not_judged, false},
    };
    for (const auto& c : cases) {
        r.final_break = c.rule;
        const auto p = console_exercises::through_pipes(r);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(console_exercises::matches(*p, c.output), c.matches)
            << final_break_name(c.rule) << ": " << c.output;
    }
}

}  // namespace
