// The dialogues of the arrays programs (rows/dialogues_arrays.cpp) against the built programs,
// and random-largest's numbers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/dialogue.hpp"
#include "support/run.hpp"

namespace {

using support::dialogue;

class Arrays : public testing::TestWithParam<dialogue> {};

TEST_P(Arrays, Dialogue)
{
    support::expect_dialogue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Arrays, Arrays, testing::ValuesIn(support::arrays_dialogues()),
                         support::dialogue_name);

// rand() of the Microsoft C runtime, which a Windows program draws from.
int windows_rand(std::uint32_t& state)
{
    state = state * 214013U + 2531011U;
    return static_cast<int>((state >> 16) & 0x7FFFU);
}

// What random-largest must write when seeded with `seed`: the same generator, drawn here.
std::string random_largest_output(std::time_t seed)
{
    std::srand(static_cast<unsigned>(seed));
    auto state = static_cast<std::uint32_t>(seed);
    std::string out;
    int max = 0;
    for (int j = 0; j < 10; ++j) {
        const int a = (support::windows_programs() ? windows_rand(state) : std::rand()) % 100;
        out += std::to_string(a) + "\n";
        max = std::max(max, a);
    }
    return out + "En buyuk deger = " + std::to_string(max) + "\n";
}

// Ten numbers from 0 to 99 drawn from the time in seconds, then their largest; two runs within
// one second write the same. A pair of runs that straddles a second is tried again.
TEST(RandomLargest, SeededByTheSecond)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const support::outcome first = support::run("random-largest", "");
        const support::outcome second = support::run("random-largest", "");
        if (std::time(nullptr) != before) {
            continue;
        }
        EXPECT_TRUE(first.exited(0));
        EXPECT_TRUE(second.exited(0));
        EXPECT_EQ(first.out, random_largest_output(before));
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(first.err, "");
        return;
    }
    FAIL() << "no two runs within one second";
}

}  // namespace
