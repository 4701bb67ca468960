// The functions of array-largest and of the two frequency reports, run on data other than their
// built-in ones. Each program's source is compiled here inside a namespace of its own, so its
// `main` is an ordinary function and its globals can be set; the headers it includes come first,
// which makes its own includes of them no-ops.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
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

// The two frequency reports share the design; each is run on every case, as a test of its own.
struct report {
    std::string program;
    int (*enbuyuk)(const int*, int);
    int (*frekans)(const int*, int);
    int* indis;
};

void PrintTo(const report& r, std::ostream* out)
{
    *out << r.program;
}

const report reports[] = {
    {"most-frequent-value", most_frequent::enbuyuk, most_frequent::frekans, &most_frequent::indis},
    {"most-repeated-value", most_repeated::enbuyuk, most_repeated::frekans, &most_repeated::indis},
};

// A report's program in snake case, which starts its tests' names and so labels them.
std::string snake_name(const report& r)
{
    std::string name = r.program;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ArrayLargest : public testing::TestWithParam<largest_case> {};

TEST_P(ArrayLargest, OfTheGlobalArray)
{
    const std::vector<int>& values = GetParam().values;
    std::copy(values.begin(), values.end(), std::begin(array_largest::A));
    // The argument is never read: the scan starts from the first element.
    EXPECT_EQ(array_largest::enbuyuk(1000), GetParam().largest);
    EXPECT_EQ(array_largest::enbuyuk(-1000), GetParam().largest);
}

INSTANTIATE_TEST_SUITE_P(Arrays, ArrayLargest, testing::ValuesIn(largest_cases),
                         [](const auto& info) { return info.param.name; });

class ReportLargest : public testing::TestWithParam<std::tuple<report, largest_case>> {};

TEST_P(ReportLargest, OfAnArrayPassedIn)
{
    const auto& [r, c] = GetParam();
    EXPECT_EQ(r.enbuyuk(c.values.data(), static_cast<int>(c.values.size())), c.largest);
}

INSTANTIATE_TEST_SUITE_P(Arrays, ReportLargest,
                         testing::Combine(testing::ValuesIn(reports), testing::ValuesIn(largest_cases)),
                         [](const auto& info) {
                             return snake_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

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

class Frequency : public testing::TestWithParam<std::tuple<report, frequency_case>> {};

TEST_P(Frequency, CountAndFirstIndex)
{
    const auto& [r, c] = GetParam();
    *r.indis = -1;  // left from an earlier call: each call sets indis itself
    EXPECT_EQ(r.frekans(c.values.data(), static_cast<int>(c.values.size())), c.count);
    EXPECT_EQ(*r.indis, c.index);
}

INSTANTIATE_TEST_SUITE_P(Arrays, Frequency,
                         testing::Combine(testing::ValuesIn(reports), testing::ValuesIn(frequency_cases)),
                         [](const auto& info) {
                             return snake_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class Report : public testing::TestWithParam<report> {};

TEST_P(Report, OnlyTheGivenCountIsScanned)
{
    const int values[] = {1, 3, 2, 50};
    EXPECT_EQ(GetParam().enbuyuk(values, 3), 3);
    EXPECT_EQ(GetParam().enbuyuk(values, 1), 1);
}

TEST_P(Report, OnlyTheGivenCountIsCounted)
{
    const int values[] = {1, 2, 2, 5, 5, 5};
    EXPECT_EQ(GetParam().frekans(values, 3), 2);
    EXPECT_EQ(*GetParam().indis, 1);
}

// Counts are kept for 20 positions only: a larger or an empty count counts nothing and leaves
// indis at a valid index, instead of writing past the counters.
TEST_P(Report, CountsBeyondTheCountersGiveZero)
{
    const report& r = GetParam();
    int values[21] = {};
    *r.indis = -1;
    EXPECT_EQ(r.frekans(values, 21), 0);
    EXPECT_EQ(*r.indis, 0);
    EXPECT_EQ(r.frekans(values, 0), 0);
    EXPECT_EQ(r.frekans(values, 20), 20);
}

// The array ends where a page that may not be read begins: a function that reads one element past
// the count it was given stops with SIGSEGV, in a build without sanitizers too.
TEST_P(Report, ReadsNothingPastTheCount)
{
    const report& r = GetParam();
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    const int size = 20;
    int* values = reinterpret_cast<int*>(static_cast<char*>(pages) + page) - size;
    for (int i = 0; i < size; ++i) {
        values[i] = i % 3;
    }
    EXPECT_EXIT(
        {
            const bool right = r.enbuyuk(values, size) == 2 && r.frekans(values, size) == 7 && *r.indis == 0;
            std::exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ::munmap(pages, 2 * page);
}

INSTANTIATE_TEST_SUITE_P(Arrays, Report, testing::ValuesIn(reports),
                         [](const auto& info) { return snake_name(info.param); });

}  // namespace
