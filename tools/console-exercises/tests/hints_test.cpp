// The hints for what a run shows besides the screens: each fault the runner finds gets its own
// hint, and a run without one gets none of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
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

}  // namespace
