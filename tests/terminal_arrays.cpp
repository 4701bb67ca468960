// The final waits of the array programs on a real terminal: a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run.hpp"

namespace {

using namespace support;

struct key_program {
    std::string program;
    std::string last;  // the end of what it shows before it waits
};

void PrintTo(const key_program& p, std::ostream* out)
{
    *out << p.program;
}

class FinalKey : public testing::TestWithParam<key_program> {};

// The results are shown before the wait, which one key ends without Enter and without echo, and
// the terminal is left as it was.
TEST_P(FinalKey, WaitsForOneKey)
{
    terminal t(GetParam().program);
    ASSERT_TRUE(t.wait_for(GetParam().last)) << t.screen();
    EXPECT_TRUE(t.still_running_after(200ms)) << "ended before a key";
    const std::string shown = t.screen();
    t.type("q");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, shown) << "the key was echoed";
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

const key_program key_programs[] = {
    {"most-frequent-value", "En cok tekrar eden 7 sayisi : 9\r\n"},
    {"most-repeated-value", "En cok tekrar eden 7 sayisi 10 defa tekrar ediyor.\r\n"},
    {"random-largest", "En buyuk deger = "},
};

INSTANTIATE_TEST_SUITE_P(Arrays, FinalKey, testing::ValuesIn(key_programs), [](const auto& info) {
    std::string name = info.param.program;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// array-min-max ends with a character read: on a terminal that waits for a whole line.
TEST(ArrayMinMax, WaitsForEnterOnATerminal)
{
    terminal t("array-min-max");
    ASSERT_TRUE(t.wait_for("999\r\n-999\r\n")) << t.screen();
    EXPECT_TRUE(t.still_running_after(200ms)) << "ended before a line";
    t.type("x");
    EXPECT_TRUE(t.still_running_after(200ms)) << "ended before Enter";
    t.type("\r");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "999\r\n-999\r\nx\r\n");
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

}  // namespace
