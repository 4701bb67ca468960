#include "dialogue.hpp"

#include "run.hpp"

namespace support {

void expect_dialogue(const dialogue& row)
{
    const outcome got = run(row.program, row.input);
    EXPECT_FALSE(got.timed_out) << row.program << " did not end";
    EXPECT_EQ(got.signal, 0) << row.program << " was ended by a signal";
    EXPECT_EQ(got.out, row.output);
    EXPECT_EQ(got.err, row.error);
    EXPECT_EQ(got.status, row.status);
}

std::string dialogue_name(const testing::TestParamInfo<dialogue>& info)
{
    return info.param.name;
}

void PrintTo(const dialogue& row, std::ostream* out)
{
    *out << row.program << " / " << row.name;
}

}  // namespace support
