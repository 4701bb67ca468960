// The dialogues of the records programs.
#include <string>
#include <vector>

#include "support/dialogue.hpp"

namespace {

using support::dialogue;

// What the quiz grader writes for one student, from the school-number prompt on.
std::string quiz_block(int correct, int noncorrect)
{
    std::string text = "\nPlease enter your school number : Please enter your answer...\n";
    for (int j = 1; j <= 10; ++j) {
        text += std::to_string(j) + ".answer : ";
    }
    return text + "\nCorrect : " + std::to_string(correct) + "\nNoncorrect : " + std::to_string(noncorrect) +
           "\n-----------------";
}

std::string quiz_results(int first, int second, int third)
{
    return "-----------------\nResult of the 1th student : " + std::to_string(first) +
           "\nResult of the 2th student : " + std::to_string(second) +
           "\nResult of the 3th student : " + std::to_string(third) + "-----------------";
}

const std::string ten_e = "e\ne\ne\ne\ne\ne\ne\ne\ne\ne\n";
const std::string all_right = "a\nb\nc\nd\na\nb\nc\nd\na\nb\n";

const std::vector<dialogue> quiz_grader = {
    {"complete_run", "quiz-grader",
     "101\na\nb\nc\nd\na\nb\nc\na\nb\na\n102\na\nb\ne\ne\ne\ne\ne\ne\ne\ne\n103\n" + ten_e,
     "\nPlease enter your school number : Please enter your answer...\n"
     "1.answer : 2.answer : 3.answer : 4.answer : 5.answer : 6.answer : 7.answer : "
     "8.answer : 9.answer : 10.answer : \nCorrect : 7\nNoncorrect : 3\n-----------------"
     "\nPlease enter your school number : Please enter your answer...\n"
     "1.answer : 2.answer : 3.answer : 4.answer : 5.answer : 6.answer : 7.answer : "
     "8.answer : 9.answer : 10.answer : \nCorrect : 2\nNoncorrect : 8\n-----------------"
     "\nPlease enter your school number : Please enter your answer...\n"
     "1.answer : 2.answer : 3.answer : 4.answer : 5.answer : 6.answer : 7.answer : "
     "8.answer : 9.answer : 10.answer : \nCorrect : 0\nNoncorrect : 10\n-----------------"
     "-----------------\nResult of the 1th student : 7\nResult of the 2th student : 0"
     "\nResult of the 3th student : -2-----------------"},
    {"all_right_upper_case_and_one_line", "quiz-grader",
     "1\n" + all_right + "2\nA\nB\nC\nD\nA\nB\nC\nD\nA\nB\n3\na b c d a b c d a b\n",
     quiz_block(10, 0) + quiz_block(0, 10) + quiz_block(10, 0) + quiz_results(10, -2, 10)},
    // Every possible number of wrong answers from 4 to 6 costs one point, and words count by
    // their first letters.
    {"words_as_answers", "quiz-grader",
     "1\napple banana cherry date avocado blueberry coconut damson x y\n"
     "2\nabcd b c d e e e e e e\n3\na b c d a b x x x x\n",
     quiz_block(8, 2) + quiz_block(4, 6) + quiz_block(6, 4) + quiz_results(8, 3, 5)},
    // A school number that is not a number is taken as the first answers.
    {"word_for_school_number", "quiz-grader", "a b c d a b c d a b\n2\n" + ten_e + "3\n" + ten_e,
     quiz_block(10, 0) + quiz_block(0, 10) + quiz_block(0, 10) + quiz_results(10, -2, -2)},
    {"input_ends_before_last_answer", "quiz-grader", "1\n" + all_right + "2\na\nb\n",
     quiz_block(10, 0) + "\nPlease enter your school number : Please enter your answer...\n"
                         "1.answer : 2.answer : 3.answer : ",
     1, "quiz-grader: unexpected end of input\n"},
    {"input_ends_before_school_number", "quiz-grader", "", "\nPlease enter your school number : ", 1,
     "quiz-grader: unexpected end of input\n"},
    {"school_number_out_of_range", "quiz-grader", "99999999999\n", "\nPlease enter your school number : ", 1,
     "quiz-grader: number out of range\n"},
};

class QuizGrader : public testing::TestWithParam<dialogue> {};

TEST_P(QuizGrader, Dialogue)
{
    support::expect_dialogue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Records, QuizGrader, testing::ValuesIn(quiz_grader), support::dialogue_name);

}  // namespace
