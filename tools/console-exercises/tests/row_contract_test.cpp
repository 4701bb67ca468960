// The contract of a row without a program run: how a screen compares, how a page's transcript
// becomes a row, and what a page says of its final line break.
#include <gtest/gtest.h>

#include "screens.hpp"
#include "transcript.hpp"

namespace {

using namespace console_exercises;

TEST(RowContract, ScreensCompareWithoutBlanksAtLineEndsAndTheFinalLineBreak)
{
    // With page set, the braces in want are marks: {0-99} takes 42 but not 042, and {largest} is
    // worked out from the numbers already on the screen, so after 7 and 42 only 42 fits. With page
    // false the same braces are plain text and must appear as written.
    const struct {
        const char* want;
        const char* got;
        bool page;
        bool same;
    } cases[] = {
        {"Enter a: \n3\n", "Enter a:\n3\n", false, true},  // a blank at a line's end does not show
        {"Enter a:\n3\n", "Enter a:  \n3", false, true},   // nor does the final line break
        {"Sum is 5", "Sum is 5\n", false, true},
        {"Sum is 5\n", "Sum is 5\n\n", false, false},  // a line too many does show
        {"a b\n", "ab\n", false, false},               // a blank inside a line counts
        {"x = {0-99}\n", "x = 42\n", true, true},
        {"x = {0-99}\n", "x = 042\n", true, false},
        {"x = {0-99}\n", "x = {0-99}\n", false, true},  // a table's row has no marks
        {"{0-99} {0-99}\nmax {largest}\n", "7 42\nmax 42\n", true, true},
        {"{0-99} {0-99}\nmax {largest}\n", "7 42\nmax 7\n", true, false},
    };
    for (const auto& c : cases) {
        row r;
        r.screen = c.want;
        r.page = c.page;
        EXPECT_EQ(same_final_screen(r, c.got), c.same) << c.want << " / " << c.got;
    }
}

TEST(RowContract, APartScreenMayStillGrow)
{
    // Partial means that more output could still complete the screen: "Na" begins "Name: ", and
    // the two blanks after "Name:" may yet turn out to be blanks at a line's end. "Nu" departs at
    // its second character, which nothing written later can mend.
    EXPECT_EQ(compare("Name: ", "Na", false), match::partial);
    EXPECT_EQ(compare("Name:\nAge: ", "Name:  ", false), match::partial);
    EXPECT_EQ(compare("Name: ", "Nu", false), match::differs);
}

TEST(RowContract, TheFinalLineBreakByItsRule)
{
    // The second argument is the output's last character, or nullopt when there is none; an empty
    // end cannot satisfy the rule that asks for a line break.
    EXPECT_TRUE(final_break_kept(final_break::with, '\n'));
    EXPECT_FALSE(final_break_kept(final_break::with, '5'));
    EXPECT_FALSE(final_break_kept(final_break::with, std::nullopt));
    EXPECT_TRUE(final_break_kept(final_break::without, '5'));
    EXPECT_FALSE(final_break_kept(final_break::without, '\n'));
    EXPECT_TRUE(final_break_kept(final_break::not_judged, '\n'));
    EXPECT_TRUE(final_break_kept(final_break::not_judged, '5'));
}

TEST(RowContract, APagesWordsOnItsFinalLineBreak)
{
    // Three answers are possible, so nullopt (the page says nothing) must not be taken for false
    // (no line break). The last sentence speaks of the result line, not of the output, and so does
    // not count.
    EXPECT_EQ(stated_final_break("## A run\n\nThe output ends with a line break.\n"), true);
    EXPECT_EQ(stated_final_break("the output ends without a line break: the prompt follows"), false);
    EXPECT_EQ(stated_final_break("The result line ends without a line break."), std::nullopt);
}

TEST(RowContract, ATranscriptAsARow)
{
    // Text in «» is typed, and its closing mark stands for Enter: «2» becomes the step "2\n" and
    // shows on the screen as 2 and a line break. The two $ lines frame the run and stay out of the
    // screen.
    const std::vector<std::string> lines = {"$ «power-loop»",
                                            "Enter first number : «2»",
                                            "",
                                            "Enter second number : «10»",
                                            "pow(x,y) = 1024",
                                            "$"};
    // Each step's before holds the whole screen up to that input, earlier echoes included, not
    // just the latest prompt.
    const row first = transcript_row("power-loop", lines, 1);
    EXPECT_EQ(first.name, "page");
    EXPECT_EQ(transcript_row("power-loop", lines, 2).name, "page_2");
    EXPECT_EQ(transcript_row("power-loop", lines, 3).tries, "the page's transcript 3");
    EXPECT_TRUE(first.page);
    EXPECT_EQ(first.group, group::exercise);
    ASSERT_EQ(first.steps.size(), 2U);
    EXPECT_EQ(first.steps[0].text, "2\n");
    EXPECT_EQ(first.steps[0].before, "Enter first number : ");
    EXPECT_EQ(first.steps[1].before, "Enter first number : 2\n\nEnter second number : ");
    EXPECT_EQ(first.screen, "Enter first number : 2\n\nEnter second number : 10\npow(x,y) = 1024\n");

    // Ending the input instead of typing a line moves the row from the exercise group to
    // bad_input.
    const row ended =
        transcript_row("name-repeater", {"$ «name-repeater»", "Enter your name:‹Ctrl-D›", "$"}, 1);
    EXPECT_EQ(ended.group, group::bad_input);
    EXPECT_EQ(ended.steps.at(0).what, step::kind::end_of_input);
}

TEST(RowContract, ATranscriptThatBreaksTheMarks)
{
    // Each entry needs at least two lines, because the failure message below reads lines.at(1).
    const std::vector<std::vector<std::string>> broken = {
        {"$ «other»", "$"},                     // another program
        {"$ «power-loop»", "pow(x,y) = 1"},     // no prompt at the end
        {"$ «power-loop»", "a «2", "$"},        // unclosed
        {"$ «power-loop»", "a ‹Ctrl-C›", "$"},  // no such key
        {"$ «power-loop»", "a «2» b", "$"},     // Enter inside a line
    };
    for (const auto& lines : broken) {
        EXPECT_THROW(transcript_row("power-loop", lines, 1), transcript_error) << lines.at(1);
    }
}

TEST(RowContract, GroupsAndWhatDecides)
{
    for (const group g : all_groups) {
        EXPECT_EQ(group_named(group_name(g)), g);
        EXPECT_TRUE(decides(g, true));
    }
    // Without the second argument set, exercise decides while turkish and bad_input do not. The
    // last check shows that a group's name is not always its enumerator's spelling.
    EXPECT_TRUE(decides(group::exercise, false));
    EXPECT_FALSE(decides(group::turkish, false));
    EXPECT_FALSE(decides(group::bad_input, false));
    EXPECT_EQ(group_named("bad_input"), std::nullopt);
}

}  // namespace
