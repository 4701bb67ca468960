// Grades a ten-question multiple-choice test for three students against a built-in answer key:
// each student's correct and wrong answers, then every student's score, in which four wrong
// answers cancel one correct one.
#include "console.hpp"

struct classs {
    int number;
    char response[10];
};

struct result {
    int number;
    int result;
};

int main()
{
    classs student[3] = {};
    result last[30] = {};
    const char key[11] = "abcdabcdab";

    for (int i = 0; i <= 2; ++i) {
        console::print("\nPlease enter your school number : ");
        // A school number that is not a number is left unread and taken as the first answers.
        const console::status got = console::try_read(student[i].number);
        if (got != console::status::stored && got != console::status::not_a_number) {
            console::fail(got);
        }
        int correct = 0;
        int noncorrect = 0;
        console::put_line("Please enter your answer...");
        for (int j = 0; j <= 9; ++j) {
            console::print("%d.answer : ", j + 1);
            char answer[2];
            console::read_word(answer, console::overflow::drop);  // an answer is its first letter
            student[i].response[j] = answer[0];
            if (student[i].response[j] == key[j]) {
                ++correct;
            } else {
                ++noncorrect;
            }
        }
        console::print("\nCorrect : %d\nNoncorrect : %d\n-----------------", correct, noncorrect);
        last[i].result = correct - noncorrect / 4;
    }
    console::print("-----------------");
    for (int i = 0; i <= 2; ++i) {
        console::print("\nResult of the %dth student : %d", i + 1, last[i].result);
    }
    console::print("-----------------");
    return 0;
}
