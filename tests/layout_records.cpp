// byte-bits' union laid over other bytes: the same program, built with another stored byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/run.hpp"

namespace {

struct stored_byte {
    int value;
    std::string output;
};

void PrintTo(const stored_byte& row, std::ostream* out)
{
    *out << "byte-bits storing " << row.value;
}

class ByteBitsLayout : public testing::TestWithParam<stored_byte> {};

TEST_P(ByteBitsLayout, EachFieldIsItsBit)
{
    const stored_byte& row = GetParam();
    const support::outcome got =
        support::run(BYTE_BITS_VARIANTS "/byte-bits-" + std::to_string(row.value), "");
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, row.output);
    EXPECT_EQ(got.err, "");
}

// 1 and 128 find the two ends; in 15, 51 and 85 each bit has its own pattern of set and clear,
// so two fields swapped or one written twice show; 255 sets every field.
INSTANTIATE_TEST_SUITE_P(ByteBits, ByteBitsLayout,
                         testing::Values(stored_byte{1, "Sayi : 1\n0 0 0 0 0 0 0 1\n"},
                                         stored_byte{128, "Sayi : 80\n1 0 0 0 0 0 0 0\n"},
                                         stored_byte{15, "Sayi : f\n0 0 0 0 1 1 1 1\n"},
                                         stored_byte{51, "Sayi : 33\n0 0 1 1 0 0 1 1\n"},
                                         stored_byte{85, "Sayi : 55\n0 1 0 1 0 1 0 1\n"},
                                         stored_byte{255, "Sayi : ff\n1 1 1 1 1 1 1 1\n"}),
                         [](const testing::TestParamInfo<stored_byte>& info) {
                             return std::to_string(info.param.value);
                         });

}  // namespace
