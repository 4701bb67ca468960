// The dialogues of the records programs (rows/dialogues_records.cpp) against the built programs.
#include "support/dialogue.hpp"
#include "support/run.hpp"
#include "support/scripts.hpp"

namespace {

using support::dialogue;
using support::dialogues_of;

// Here the fixture tells the programs apart and the prefix Records is shared, giving names such as
// Records/QuizGrader.Dialogue/ and then the dialogue's name. GoogleTest ties a TEST_P body to one
// fixture, hence the same body for each class.
class QuizGrader : public testing::TestWithParam<dialogue> {};
class StudentRecords : public testing::TestWithParam<dialogue> {};
class GradeCard : public testing::TestWithParam<dialogue> {};
class Unions : public testing::TestWithParam<dialogue> {};

TEST_P(QuizGrader, Dialogue)
{
    support::expect_dialogue(GetParam());
}

TEST_P(StudentRecords, Dialogue)
{
    support::expect_dialogue(GetParam());
}

TEST_P(GradeCard, Dialogue)
{
    support::expect_dialogue(GetParam());
}

TEST_P(Unions, Dialogue)
{
    support::expect_dialogue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Records, QuizGrader, testing::ValuesIn(dialogues_of({"quiz-grader"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(Records, StudentRecords, testing::ValuesIn(dialogues_of({"student-records"})),
                         support::dialogue_name);
INSTANTIATE_TEST_SUITE_P(Records, GradeCard, testing::ValuesIn(dialogues_of({"grade-card"})),
                         support::dialogue_name);
// Two programs feed one instantiation, so dialogue_name must give names that are unique across
// both lists: GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Records, Unions, testing::ValuesIn(dialogues_of({"union-overlay", "byte-bits"})),
                         support::dialogue_name);

// The group's scripts are what other tests build their input from: each must be a clean run.
TEST(RecordsScripts, EachIsACompleteRun)
{
    for (const support::script& s : support::records_scripts) {
        const support::outcome got = support::run(s.program, support::input_of(s));
        // EXPECT rather than ASSERT lets the loop go on to the remaining scripts after a failure,
        // and the streamed program name tells which one failed.
        EXPECT_TRUE(got.exited(0)) << s.program;
        EXPECT_EQ(got.err, "") << s.program;
    }
}

}  // namespace
