// The dialogue table of the records programs.
#include <string>
#include <vector>

#include "dialogues.hpp"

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
     "quiz-grader: number out of range: \"99999999999\"\n"},
};

// What student-records writes for its three students' prompts, up to its result.
std::string student_prompts(int students = 3)
{
    std::string text;
    for (int i = 1; i <= students; ++i) {
        const std::string n = std::to_string(i);
        text.append(n).append(". ogrencinin ismi : ");
        text.append(n).append(". ogrencinin notu : ");
        text.append(n).append(". ogrencinin dogum tarihi (gun ay yil) : ");
    }
    return text;
}

// Three students with the given grades (as typed), names and birth dates of no consequence.
std::string three_grades(const std::string& first, const std::string& second, const std::string& third)
{
    return "alpha\n" + first + "\n1 2 3\nbeta\n" + second + "\n4 5 6\ngamma\n" + third + "\n7 8 9\n";
}

dialogue average(const std::string& name, const std::string& first, const std::string& second,
                 const std::string& third, const std::string& written)
{
    return {name, "student-records", three_grades(first, second, third), student_prompts() + written};
}

const std::vector<dialogue> student_records = {
    // The birth date may come on one line or over several.
    {"complete_run", "student-records", "alpha\n50\n1 2 3\nbeta\n60\n1\n2\n3\ngamma\n70\n1 2\n3\n",
     student_prompts() + "60.000000"},
    // The average is a double: no rounding to a float, no integer division.
    average("average_in_double", "90", "80", "81", "83.666667"),
    average("average_of_one", "1", "0", "0", "0.333333"),
    // Every partial total drops its fraction: 85, 175, 252.
    average("total_truncated_at_every_step", "85.5", "90.5", "77.5", "84.000000"),
    // 33.3 is a little below 33.3 as a float, so each step loses almost a whole point: 33, 66, 99.
    average("float_grades_truncated", "33.3", "33.3", "33.4", "33.000000"),
    // Truncation is toward zero: -10.5 becomes -10, not -11.
    average("negative_total_truncated_toward_zero", "-10.5", "20", "30", "13.333333"),
    // The longest name the page allows, 19 characters, and a date over several lines.
    {"longest_name", "student-records",
     "abcdefghijklmnopqrs\n50\n1 2 3\nbeta\n60\n4 5 6\ngamma\n70\n7\n8\n9\n",
     student_prompts() + "60.000000"},
    // 19 characters fit the name; 20 are cut, with a warning, and the run goes on.
    {"name_too_long", "student-records",
     "abcdefghijklmnopqrs\n50\n1 2 3\nabcdefghijklmnopqrst\n60\n1 2 3\ngamma\n70\n1 2 3\n",
     student_prompts() + "60.000000", 0, "student-records: word too long, cut to 19 characters\n"},
    {"grade_not_a_number", "student-records", "alpha\nfifty\n1 2 3\n",
     "1. ogrencinin ismi : 1. ogrencinin notu : ", 1, "student-records: not a number: \"fifty\"\n"},
    // The second word of the name meets the grade read.
    {"name_in_two_words", "student-records", "alpha beta\n50\n1 2 3\n",
     "1. ogrencinin ismi : 1. ogrencinin notu : ", 1, "student-records: not a number: \"beta\"\n"},
    {"input_ends_in_birth_date", "student-records", "alpha\n50\n1 2 3\nbeta\n60\n1 2\n", student_prompts(2),
     1, "student-records: unexpected end of input\n"},
    // A total beyond the integer's range has no truncated value: an error and no average, as the
    // page states. 2147483648 is the first total out of range.
    {"total_out_of_range", "student-records", three_grades("2000000000", "2000000000", "1"),
     student_prompts(), 1, "student-records: total of the grades out of range\n", "exercise"},
    {"first_total_out_of_range", "student-records", three_grades("2147483648", "0", "0"), student_prompts(),
     1, "student-records: total of the grades out of range\n", "exercise"},
    {"negative_total_out_of_range", "student-records", three_grades("-3e38", "1", "1"), student_prompts(), 1,
     "student-records: total of the grades out of range\n", "exercise"},
};

const std::string card_prompts =
    "Enter your name and surname:\nEnter your name of lesson:Enter your number of school:"
    "\nEnter your grade of your vise\nEnter your grade of your final";

std::string card(const std::string& name, const std::string& number, const std::string& lesson,
                 const std::string& vise, const std::string& final, const std::string& rate)
{
    return card_prompts + "\nYour Name and Surname : " + name + "\n\nYour number of School : " + number +
           "\n\nYour Name of Lesson : " + lesson + "\n\nGrade of Your Vise : " + vise +
           "\nGrade of your Final : " + final + "\nRate of Your Vise and Final : " + rate;
}

dialogue grades(const std::string& name, const std::string& vise, const std::string& final,
                const std::string& vise_written, const std::string& final_written, const std::string& rate)
{
    return {name, "grade-card", "alpha beta\nMathematics\n123\n" + vise + "\n" + final + "\n",
            card("alpha beta", "123", "Mathematics", vise_written, final_written, rate)};
}

const std::vector<dialogue> grade_card = {
    // The card gives the school number before the lesson.
    {"complete_run", "grade-card", "alpha beta\nMathematics\n123\n50\n70\n",
     card("alpha beta", "123", "Mathematics", "50.000000", "70.000000", "62.000000")},
    grades("rate_rounded_to_float", "55", "66", "55.000000", "66.000000", "61.599998"),
    grades("rate_rounded_up_to_float", "33", "77", "33.000000", "77.000000", "59.400002"),
    grades("fractional_grades", "72.3", "88.1", "72.300003", "88.099998", "81.779999"),
    // Extended precision decides the last digit: double arithmetic would give 34.919998.
    grades("rate_in_extended_precision", "56.7", "20.4", "56.700001", "20.400000", "34.920002"),
    // The longest lines the page allows: 29, 19 and 12 characters, kept whole.
    {"longest_identity_lines", "grade-card",
     "Abcdefghij Klmnopqrst Uvwxyza\nMathematics and Phy\n123456789012\n50\n70\n",
     card("Abcdefghij Klmnopqrst Uvwxyza", "123456789012", "Mathematics and Phy", "50.000000", "70.000000",
          "62.000000")},
    {"empty_identity_lines", "grade-card", "\n\n\n50\n70\n",
     card("", "", "", "50.000000", "70.000000", "62.000000")},
    {"grades_on_one_line", "grade-card", "alpha beta\nMathematics\n123\n50 70\n",
     card("alpha beta", "123", "Mathematics", "50.000000", "70.000000", "62.000000")},
    // Each identity line one character longer than its array holds: cut, with a warning each.
    {"identity_lines_too_long", "grade-card",
     "Abcdefghij Klmnopqrst Uvwxyzabc!\nMathematics and Physics\n1234567890123\n50\n70\n",
     card("Abcdefghij Klmnopqrst Uvwxyza", "123456789012", "Mathematics and Phy", "50.000000", "70.000000",
          "62.000000"),
     0,
     "grade-card: line too long, cut to 29 characters\ngrade-card: line too long, cut to 19 characters\n"
     "grade-card: line too long, cut to 12 characters\n"},
    {"grade_not_a_number", "grade-card", "alpha beta\nMathematics\n123\nfifty\n70\n",
     "Enter your name and surname:\nEnter your name of lesson:Enter your number of school:"
     "\nEnter your grade of your vise",
     1, "grade-card: not a number: \"fifty\"\n"},
    {"input_ends_before_final", "grade-card", "alpha beta\nMathematics\n123\n50\n", card_prompts, 1,
     "grade-card: unexpected end of input\n"},
    {"input_ends_before_lesson", "grade-card", "alpha beta\n",
     "Enter your name and surname:\nEnter your name of lesson:", 1, "grade-card: unexpected end of input\n"},
};

const std::vector<dialogue> unions = {
    // The earlier 0 is gone from both members.
    {"union_overlay", "union-overlay", "", "y = 6703\nx = 6703"},
    // 26 is 00011010: bits 4, 3 and 1, most significant first.
    {"byte_bits", "byte-bits", "", "Sayi : 1a\n0 0 0 1 1 0 1 0\n"},
};

}  // namespace

namespace support {

std::vector<dialogue> records_dialogues()
{
    std::vector<dialogue> all;
    all.insert(all.end(), quiz_grader.begin(), quiz_grader.end());
    all.insert(all.end(), student_records.begin(), student_records.end());
    all.insert(all.end(), grade_card.begin(), grade_card.end());
    all.insert(all.end(), unions.begin(), unions.end());
    return all;
}

}  // namespace support
