/* The grade card, as a user would write it with the C library's stdio: the yardstick for
 * grade-card's start-up and memory. Measuring only; it is not one of the suite's programs. */
#include <stdio.h>
#include <string.h>

/* fgets, without the line break. */
static void read_line(char *text, int size)
{
    if (fgets(text, size, stdin) == NULL) {
        text[0] = '\0';
    }
    text[strcspn(text, "\n")] = '\0';
}

int main(void)
{
    char nameSurname[30] = "";
    char nameoflesson[20] = "";
    char number[13] = "";
    float gradeofvise = 0;
    float gradeoffinal = 0;

    printf("Enter your name and surname:");
    read_line(nameSurname, sizeof nameSurname);
    printf("\nEnter your name of lesson:");
    read_line(nameoflesson, sizeof nameoflesson);
    printf("Enter your number of school:");
    read_line(number, sizeof number);
    printf("\nEnter your grade of your vise");
    if (scanf("%f", &gradeofvise) != 1) {
        return 1;
    }
    printf("\nEnter your grade of your final");
    if (scanf("%f", &gradeoffinal) != 1) {
        return 1;
    }
    /* As the program does it: in extended precision, rounded once to a float. */
    float rate = (float)((long double)gradeofvise * (long double)0.4 + (long double)gradeoffinal * (long double)0.6);

    printf("\nYour Name and Surname : ");
    puts(nameSurname);
    printf("\nYour number of School : ");
    puts(number);
    printf("\nYour Name of Lesson : ");
    puts(nameoflesson);
    printf("\nGrade of Your Vise : %f", gradeofvise);
    printf("\nGrade of your Final : %f", gradeoffinal);
    printf("\nRate of Your Vise and Final : %f", rate);
    return 0;
}
