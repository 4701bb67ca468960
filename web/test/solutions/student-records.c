/* student-records: three students, the average of their grades */
#include <stdio.h>

/* Reads three students, then adds their grades into an int total and prints a third of it;
   unreadable input or an out-of-range total returns 1. */
struct date {
    int day, month, year;
};

struct student {
    char name[20];
    float grade;
    struct date born;
};

int main(void)
{
    struct student students[3];
    int total = 0;

    for (int i = 0; i < 3; i++) {
        printf("%d. ogrencinin ismi : ", i + 1);
        if (scanf("%19s", students[i].name) != 1)
            return 1;
        printf("%d. ogrencinin notu : ", i + 1);
        if (scanf("%f", &students[i].grade) != 1)
            return 1;
        printf("%d. ogrencinin dogum tarihi (gun ay yil) : ", i + 1);
        if (scanf("%d %d %d", &students[i].born.day, &students[i].born.month,
                  &students[i].born.year) != 3)
            return 1;
    }
    for (int i = 0; i < 3; i++) {
        double sum = (double)total + students[i].grade;
        /* The bounds lie one past the int limits, so the cast below stays in range; NaN fails both
           comparisons and is rejected. */
        if (!(sum > -2147483649.0 && sum < 2147483648.0)) {
            fprintf(stderr, "student-records: total of the grades out of range\n");
            return 1;
        }
        /* The fraction is dropped at every step: grades 1.5, 1.5, 1.5 give 1, 2, 3 and print
           1.000000. */
        total = (int)sum;
    }
    printf("%f", total / 3.0);
    return 0;
}
