// What the console library does on Windows beyond what it does everywhere: line ends typed or
// piped as CR LF read as one line break, and the console's code pages put back as the program
// ends. Driven through the probe, under wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace support;

struct line_end_case {
    std::string name;
    std::vector<std::string> operations;
    std::string input;
    std::string output;
};

void PrintTo(const line_end_case& c, std::ostream* out)
{
    *out << c.name;
}

class LineEnds : public testing::TestWithParam<line_end_case> {};

TEST_P(LineEnds, CrLfIsOneLineBreak)
{
    const line_end_case& c = GetParam();
    const outcome got = run("console-probe", c.input, {.arguments = c.operations});
    EXPECT_EQ(got.out, c.output);
    EXPECT_EQ(got.err, "");
    EXPECT_TRUE(got.exited(0)) << "status " << got.status << " signal " << got.signal;
}

// As in the library's other tests, a text read shows its whole buffer, escaped.
const line_end_case line_end_cases[] = {
    {"lines",
     {"l10", "l10", "l10"},
     "ab\r\n\r\ncd\r\n",
     "l stored ab\\0#######\nl stored \\0#########\nl stored cd\\0#######\n"},
    {"char_after_number", {"d", "c", "c"}, "12\r\nx", "d stored 12\nc stored \\n\nc stored x\n"},
    {"discard_rest_of_line", {"c", "x", "l4"}, "abc\r\nde\r\n", "c stored a\nx\nl stored de\\0#\n"},
    // A CR without LF after it is an ordinary character, also as the last one of the input.
    {"lone_cr_stays", {"r"}, "a\rb\r\r\n\r", "r a\\rb\\r\\n\\r\n"},
    // Only the pair is one line break: LF CR is a line break, then a CR.
    {"lf_cr", {"r"}, "a\n\rb", "r a\\n\\rb\n"},
};

INSTANTIATE_TEST_SUITE_P(Windows, LineEnds, testing::ValuesIn(line_end_cases),
                         [](const auto& info) { return info.param.name; });

TEST(LineEnds, CrLfSplitAcrossWritesIsOneLineBreak)
{
    session s("console-probe", {"l10", "pnext", "l10"});
    s.send("ab\r");
    // The line is not complete until the LF comes.
    EXPECT_TRUE(s.still_running_after(200ms));
    EXPECT_EQ(s.output(), "");
    s.send("\ncd\r\n");
    EXPECT_TRUE(s.wait_for("next"));
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "l stored ab\\0#######\nnextl stored cd\\0#######\n");
    EXPECT_TRUE(got.exited(0));
}

struct ending_case {
    std::string name;
    std::vector<std::string> operations;  // of console-codepages: the probe's, after broken-output
    std::string keys;                     // typed once the probe waits
    std::string shown;                    // what the console shows of the probe
    int status;                           // the probe's
};

void PrintTo(const ending_case& c, std::ostream* out)
{
    *out << c.name;
}

class Ending : public testing::TestWithParam<ending_case> {};

// However the program ends, the console gets its code pages back, and the key wait its input mode.
// console-codepages sets them to 857 and 850 and shows them once the probe has ended.
TEST_P(Ending, PutsTheCodePagesBack)
{
    const ending_case& c = GetParam();
    terminal t("console-codepages", c.operations);
    if (!c.keys.empty()) {
        ASSERT_TRUE(t.wait_for("waiting")) << t.screen();
        t.type(c.keys);
    }
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0)) << got.out;
    EXPECT_NE(got.out.find(c.shown), std::string::npos) << got.out;
    EXPECT_TRUE(got.out.ends_with("\r\nstatus " + std::to_string(c.status) +
                                  ", code pages 857 850, input mode kept\r\n"))
        << got.out;
}

const ending_case endings[] = {
    {"output_at_exit", {"pdone"}, "", "done", 0},
    {"key_wait", {"pwaiting", "k"}, "q", "waitingk", 0},
    {"error_after_a_read", {"pwaiting", "c", "?"}, "x\r", "console-probe: unknown operation ?", 1},
    // The probe's output is a pipe that no one reads.
    {"write_failing_at_exit", {"broken-output", "pdone"}, "", "console-probe: write error: Broken pipe", 1},
    {"write_failing_before_a_read",
     {"broken-output", "pdone", "c"},
     "",
     "console-probe: write error: Broken pipe",
     1},
};

INSTANTIATE_TEST_SUITE_P(Console, Ending, testing::ValuesIn(endings),
                         [](const auto& info) { return info.param.name; });

}  // namespace
