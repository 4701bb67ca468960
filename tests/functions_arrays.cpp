// The functions of array-largest and of the two frequency reports, run on data other than their
// built-in ones. Each program's source is compiled here inside a namespace of its own, so its
// `main` is an ordinary function and its globals can be set; the headers it includes come first,
// which makes its own includes of them no-ops.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console.hpp"

namespace array_largest {
#include "../arrays/array-largest/main.cpp"  // NOLINT(bugprone-suspicious-include): the seam above
}
namespace most_frequent {
#include "../arrays/most-frequent-value/main.cpp"  // NOLINT(bugprone-suspicious-include)
}
namespace most_repeated {
#include "../arrays/most-repeated-value/main.cpp"  // NOLINT(bugprone-suspicious-include)
}

namespace {

struct largest_case {
    std::string name;
    std::vector<int> values;
    int largest;
};

void PrintTo(const largest_case& c, std::ostream* out)
{
    *out << c.name;
}

// Ten values each, for the global array of array-largest; the frequency reports take them too.
const largest_case largest_cases[] = {
    {"first", {95, 5, 16, 3, 90, 7, 8, 0, 6, 2}, 95},
    {"last", {80, 5, 16, 3, 90, 7, 8, 0, 6, 91}, 91},
    {"all_negative", {-80, -5, -16, -3, -90, -7, -8, -40, -6, -2}, -2},
    {"repeated", {4, 9, 1, 9, 0, 9, 2, 3, 9, 5}, 9},
    {"all_equal", {-7, -7, -7, -7, -7, -7, -7, -7, -7, -7}, -7},
};

class Largest : public testing::TestWithParam<largest_case> {};

TEST_P(Largest, OfTheGlobalArray)
{
    const std::vector<int>& values = GetParam().values;
    std::copy(values.begin(), values.end(), std::begin(array_largest::A));
    // The argument is never read: the scan starts from the first element.
    EXPECT_EQ(array_largest::enbuyuk(1000), GetParam().largest);
    EXPECT_EQ(array_largest::enbuyuk(-1000), GetParam().largest);
}

TEST_P(Largest, OfAnArrayPassedIn)
{
    const std::vector<int>& values = GetParam().values;
    const int size = static_cast<int>(values.size());
    EXPECT_EQ(most_frequent::enbuyuk(values.data(), size), GetParam().largest);
    EXPECT_EQ(most_repeated::enbuyuk(values.data(), size), GetParam().largest);
}

INSTANTIATE_TEST_SUITE_P(Arrays, Largest, testing::ValuesIn(largest_cases),
                         [](const auto& info) { return info.param.name; });

TEST(Largest, OnlyTheGivenCountIsScanned)
{
    const int values[] = {1, 3, 2, 50};
    EXPECT_EQ(most_frequent::enbuyuk(values, 3), 3);
    EXPECT_EQ(most_repeated::enbuyuk(values, 1), 1);
}

struct frequency_case {
    std::string name;
    std::vector<int> values;
    int count;
    int index;  // where indis must end: the first occurrence of the value reported
};

void PrintTo(const frequency_case& c, std::ostream* out)
{
    *out << c.name;
}

const frequency_case frequency_cases[] = {
    {"later_value_wins", {1, 1, 2, 2, 2}, 3, 2},
    {"tie_goes_to_first_occurrence", {1, 8, 4, 8, 4, 4, 8}, 3, 1},
    {"tie_with_the_first_element", {5, 9, 9, 5}, 2, 0},
    {"first_element_scattered", {3, 1, 3, 2, 1, 3}, 3, 0},
    {"negative_values", {-3, -7, 0, -7}, 2, 1},
    {"all_different", {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 0},
    {"pair_at_the_end", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -1, -1}, 2, 18},
    {"single", {42}, 1, 0},
};

// The two reports share the design; both are run on every case.
struct report {
    const char* name;
    int (*frekans)(const int*, int);
    int* indis;
};
const report reports[] = {
    {"most-frequent-value", most_frequent::frekans, &most_frequent::indis},
    {"most-repeated-value", most_repeated::frekans, &most_repeated::indis},
};

class Frequency : public testing::TestWithParam<frequency_case> {};

TEST_P(Frequency, CountAndFirstIndex)
{
    const std::vector<int>& values = GetParam().values;
    for (const report& r : reports) {
        SCOPED_TRACE(r.name);
        *r.indis = -1;  // left from an earlier call: each call sets indis itself
        EXPECT_EQ(r.frekans(values.data(), static_cast<int>(values.size())), GetParam().count);
        EXPECT_EQ(*r.indis, GetParam().index);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, Frequency, testing::ValuesIn(frequency_cases),
                         [](const auto& info) { return info.param.name; });

TEST(Frequency, OnlyTheGivenCountIsCounted)
{
    const int values[] = {1, 2, 2, 5, 5, 5};
    for (const report& r : reports) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.frekans(values, 3), 2);
        EXPECT_EQ(*r.indis, 1);
    }
}

// Counts are kept for 20 positions only: a larger or an empty count counts nothing and leaves
// indis at a valid index, instead of writing past the counters.
TEST(Frequency, CountsBeyondTheCountersGiveZero)
{
    int values[21] = {};
    for (const report& r : reports) {
        SCOPED_TRACE(r.name);
        *r.indis = -1;
        EXPECT_EQ(r.frekans(values, 21), 0);
        EXPECT_EQ(*r.indis, 0);
        EXPECT_EQ(r.frekans(values, 0), 0);
        EXPECT_EQ(r.frekans(values, 20), 20);
    }
}

}  // namespace
