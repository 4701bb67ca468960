// Output is written once per wait for input, and once at the end: never once per prompt or per
// line. Each program's valid script is typed line by line, each line only when the program waits
// for it, and its write(2) calls are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "runner.hpp"
#include "support/scripts.hpp"

namespace support {
// A failing case is named by its program.
void PrintTo(const script& s, std::ostream* out)
{
    *out << s.program;
}
}  // namespace support

namespace {

class WriteCount : public testing::TestWithParam<support::script> {};

TEST_P(WriteCount, AtMostOnePerWaitAndOneAtTheEnd)
{
    const support::script& s = GetParam();
    std::vector<std::string> lines;
    for (const support::typed& line : s.lines) {
        lines.push_back(line.text);
    }
    bench::traced_run got;
    std::string why;
    if (!bench::run_traced(std::string(PROGRAM_DIR) + "/" + s.program, lines, got, why)) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(got.status, 0);
    EXPECT_GT(got.writes, 0);
    EXPECT_LE(got.writes, got.waits + 1) << got.waits << " waits";
}

INSTANTIATE_TEST_SUITE_P(Scripts, WriteCount, testing::ValuesIn(support::all_scripts()),
                         [](const testing::TestParamInfo<support::script>& info) {
                             std::string name = info.param.program;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
