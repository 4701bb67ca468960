// Reads a student's name, lesson and school number and two exam grades, then writes a card with
// them and the weighted grade: 40 per cent of the midterm plus 60 per cent of the final.
#include "console.hpp"
#include "weighted.hpp"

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

    // The weights are the doubles nearest 0.4 and 0.6; each product and the sum are rounded to a
    // 64-bit significand, and the sum once more to a float.
    const float rate = extended::weighted(gradeofvise, 0.4, gradeoffinal, 0.6);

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
