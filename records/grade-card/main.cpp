// Reads a student's name, lesson and school number and two exam grades, then writes a card with
// them and the weighted grade: 40 per cent of the midterm plus 60 per cent of the final.
#include <limits>

#include "console.hpp"

// The weighted grade is worked out in extended precision, a 64-bit significand (long double on
// x86 with GCC, Clang and MinGW): that precision decides the last digit written for grades with
// finer fractions (56.7 and 20.4 give 34.920002, where double arithmetic gives 34.919998). Where
// long double is narrower the card would show other digits, so such a build is refused.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the weighted grade needs a 64-bit significand");

int main()
{
    char nameSurname[30] = {};
    char nameoflesson[20] = {};
    char number[13] = {};
    float gradeofvise = 0;
    float gradeoffinal = 0;

    console::print("Enter your name and surname:");
    console::read_line(nameSurname);
    console::print("\nEnter your name of lesson:");
    console::read_line(nameoflesson);
    console::print("Enter your number of school:");
    console::read_line(number);
    console::print("\nEnter your grade of your vise");
    console::read(gradeofvise);
    console::print("\nEnter your grade of your final");
    console::read(gradeoffinal);

    // The weights are the doubles nearest 0.4 and 0.6; each product and the sum are rounded to
    // the extended format, and the sum once more when it is stored as a float.
    using extended = long double;
    const extended weighted = static_cast<extended>(gradeofvise) * static_cast<extended>(0.4) +
                              static_cast<extended>(gradeoffinal) * static_cast<extended>(0.6);
    const auto rate = static_cast<float>(weighted);

    console::print("\nYour Name and Surname : ");
    console::put_line(nameSurname);
    console::print("\nYour number of School : ");
    console::put_line(number);
    console::print("\nYour Name of Lesson : ");
    console::put_line(nameoflesson);
    console::print("\nGrade of Your Vise : %f", static_cast<double>(gradeofvise));
    console::print("\nGrade of your Final : %f", static_cast<double>(gradeoffinal));
    console::print("\nRate of Your Vise and Final : %f", static_cast<double>(rate));
    return 0;
}
