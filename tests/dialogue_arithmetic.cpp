// The dialogues of the arithmetic programs (rows/dialogues_arithmetic.cpp) against the built
// programs.
#include "support/dialogue.hpp"

namespace {

using support::dialogue;
using support::dialogues_of;

// Holds no state: the fixture exists only to carry one dialogue per test as its parameter, so a
// single test body can serve several programs.
class Arithmetic : public testing::TestWithParam<dialogue> {};

// Runs once for each dialogue of each instantiation below, so a change here affects every program
// in the group.
TEST_P(Arithmetic, Dialogue)
{
    support::expect_dialogue(GetParam());
}

// The first argument is a prefix to the test names, as in
// TwoOperandCalculator/Arithmetic.Dialogue/ followed by what dialogue_name gives. Since the
// programs share one fixture, each needs its own prefix, which also lets a filter pick out one
// program. ValuesIn copies the elements, so the container passed to it need not outlive the call.
INSTANTIATE_TEST_SUITE_P(TwoOperandCalculator, Arithmetic,
                         testing::ValuesIn(dialogues_of({"two-operand-calculator"})), support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(DigitCounter, Arithmetic, testing::ValuesIn(dialogues_of({"digit-counter"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(OddEvenSums, Arithmetic, testing::ValuesIn(dialogues_of({"odd-even-sums"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(PowerLoop, Arithmetic, testing::ValuesIn(dialogues_of({"power-loop"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(PowerFunction, Arithmetic, testing::ValuesIn(dialogues_of({"power-function"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(SquareByPointer, Arithmetic, testing::ValuesIn(dialogues_of({"square-by-pointer"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(SumUntilZero, Arithmetic, testing::ValuesIn(dialogues_of({"sum-until-zero"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(EndlessSum, Arithmetic, testing::ValuesIn(dialogues_of({"endless-sum"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(QuadraticRoot, Arithmetic, testing::ValuesIn(dialogues_of({"quadratic-root"})),
                         support::dialogue_name);

}  // namespace
