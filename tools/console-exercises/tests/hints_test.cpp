// The hints for what a run shows besides the screens: each fault the runner finds gets its own
// hint, and a run without one gets none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hints.hpp"

namespace {

using console_exercises::row_result;
using console_exercises::step;

struct fault {
    const char* name;
    std::function<void(row_result&)> make;
    const char* hint;  // the start of the hint it must give
};

std::vector<std::string> hints_of(const std::function<void(row_result&)>& make)
{
    row_result r;
    r.expected = "Press a key:\n";
    r.actual = r.expected;
    r.end.status = 0;
    if (make) {
        make(r);
    }
    console_exercises::add_hints(r, false, false);
    console_exercises::add_terminal_hints(r);
    return r.hints;
}

TEST(Hints, EachFaultOfTheRunHasItsHint)
{
    const std::vector<fault> faults = {
        {"a key never read", [](row_result& r) { r.not_read = step::kind::key; },
         "it ended before it waited for the key"},
        {"a line never read", [](row_result& r) { r.not_read = step::kind::line; },
         "it ended before it waited for Enter"},
        {"a missing flush", [](row_result& r) { r.output_after_input = true; },
         "output only after the input"},
        {"an echoed key", [](row_result& r) { r.key_echoed = true; }, "the key it read was echoed"},
        {"the settings left changed", [](row_result& r) { r.end.settings_changed = true; },
         "it left the terminal's settings changed"},
    };
    for (const fault& f : faults) {
        const std::vector<std::string> hints = hints_of(f.make);
        ASSERT_EQ(hints.size(), 1U) << f.name;
        EXPECT_TRUE(hints.front().starts_with(f.hint)) << f.name << ": " << hints.front();
    }
    EXPECT_TRUE(hints_of(nullptr).empty());
}

// A whole line too many or missing is named as a line, where it is in the middle or at the end of
// the screen; an empty one too. The line break at the very end is not the screen's to judge.
TEST(Hints, ALineTooManyOrMissingIsNamed)
{
    struct line_case {
        const char* expected;
        const char* actual;
        const char* hint;  // the hint, or null for none
    };
    const std::vector<line_case> cases = {
        {"Ali\nAli\n", "Ali\nAli\nAli", "a line too many, line 3: \"Ali\""},
        {"a\nb\nc", "a\nc", "a line missing, line 2: \"b\""},
        {"a\nb\n", "a\nb\n\n", "an empty line too many, line 3"},
        {"a\n\nb\n\n", "a\n\nb\n", "an empty line missing, line 4"},
        {"a\nb", "a\nb\n", nullptr},
        {"a\nb", "a\nc\nd", nullptr},
    };
    for (const line_case& c : cases) {
        row_result r;
        r.expected = c.expected;
        r.actual = c.actual;
        r.end.status = 0;
        const auto [at, unused] =
            std::mismatch(r.expected.begin(), r.expected.end(), r.actual.begin(), r.actual.end());
        r.first_difference =
            r.expected == r.actual ? std::string::npos : static_cast<std::size_t>(at - r.expected.begin());
        console_exercises::add_hints(r, false, false);
        const std::string shown = c.expected + std::string(" / ") + c.actual;
        if (c.hint == nullptr) {
            EXPECT_TRUE(r.hints.empty()) << shown << ": " << r.hints.front();
        } else {
            EXPECT_EQ(r.hints, std::vector<std::string>{c.hint}) << shown;
        }
    }
}

// A row of the library's answers to bad input names the library's answer in place of a layout
// hint about its line; the same screens in an exercise row get the layout hint.
TEST(Hints, ARowOfTheLibrarysAnswersNamesTheAnswer)
{
    for (const char* group : {"bad input", "exercise"}) {
        row_result r;
        r.program = "sum";
        r.group = group;
        r.expected = "Enter a number:abc\nsum: not a number: \"abc\"\n";
        r.actual = "Enter a number:abc\n";
        r.end.status = 0;
        r.first_difference = r.actual.size();
        console_exercises::add_hints(r, false, false);
        ASSERT_EQ(r.hints.size(), 1U) << group;
        const bool library = std::string_view(group) == "bad input";
        EXPECT_EQ(
            r.hints.front().find(R"(the library writes "sum: not a number: "abc"")") != std::string::npos,
            library)
            << r.hints.front();
        EXPECT_EQ(r.hints.front().starts_with(R"(a line missing, line 2: "sum: not a number: "abc"")"),
                  !library)
            << r.hints.front();
    }
}

// Text on standard error is named where the row's screen holds it as the exercise's own output;
// the console library's diagnostics belong there, and what the screen does not hold, or holds
// only by chance, is no such fault.
TEST(Hints, TextOfTheScreenOnStandardErrorIsNamed)
{
    struct error_case {
        const char* name;
        const char* error;
        const char* named;  // the texts the hint names, or null for no hint
    };
    const std::vector<error_case> cases = {
        {"a prompt", "Enter a number:", R"("Enter a number:")"},
        {"a prompt each time, then the result", "Enter a number:Enter a number:Sum:5\n",
         R"("Enter a number:", "Sum:5")"},
        {"the library's diagnostic", "sum: not a number: \"abc\"\n", nullptr},
        {"a diagnostic of its own after a prompt", "Enter a number:sum: not a number: \"abc\"\n",
         R"("Enter a number:")"},
        {"text the screen does not hold", "debugging: i = 3\n", nullptr},
        {"a letter the screen holds by chance", "xSx\n", nullptr},
        {"a number alone on its line", "5\n", R"("5")"},
        {"nothing", "", nullptr},
    };
    for (const error_case& c : cases) {
        row_result r;
        r.program = "sum";
        r.expected = "Enter a number:2\nEnter a number:3\nSum:5\nsum: not a number: \"abc\"\nEnter a number:";
        const bool given = console_exercises::add_error_output_hint(r, c.error);
        ASSERT_EQ(given, c.named != nullptr) << c.name;
        ASSERT_EQ(r.hints.size(), given ? 1U : 0U) << c.name;
        if (given) {
            EXPECT_NE(r.hints.front().find(c.named), std::string::npos) << c.name << ": " << r.hints.front();
            EXPECT_NE(r.hints.front().find("printf, puts or cout"), std::string::npos) << c.name;
        }
    }
}

}  // namespace
