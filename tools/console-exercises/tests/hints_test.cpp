// The hints for what a run shows besides the screens: each fault the runner finds gets its own
// hint, and a run without one gets none of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hints.hpp"

namespace {

using console_exercises::row_result;

struct fault {
    const char* name;
    bool row_result::*flag;
    const char* hint;  // the start of the hint it must give
};

std::vector<std::string> hints_of(bool row_result::*flag)
{
    row_result r;
    r.expected = "Press a key:\n";
    r.actual = r.expected;
    r.end.status = 0;
    if (flag != nullptr) {
        r.*flag = true;
    }
    console_exercises::add_hints(r, false, false);
    return r.hints;
}

TEST(Hints, EachFaultOfTheRunHasItsHint)
{
    const std::vector<fault> faults = {
        {"an echoed key", &row_result::key_echoed, "the key pressed came back on the screen"},
        {"a missing flush", &row_result::shown_late, "what comes before the input was not on the screen"},
        {"standard error", &row_result::wrote_error, "it wrote on its standard error"},
    };
    for (const fault& f : faults) {
        const std::vector<std::string> hints = hints_of(f.flag);
        ASSERT_EQ(hints.size(), 1U) << f.name;
        EXPECT_TRUE(hints.front().starts_with(f.hint)) << f.name << ": " << hints.front();
    }
    EXPECT_TRUE(hints_of(nullptr).empty());
}

}  // namespace
