/* grade-card: wrong. Fault: the weighted grade computed in double (vize * 0.4 + final * 0.6),
   where the page computes it in long double: 56.7 and 20.4 give 34.919998, not 34.920002. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>
#include <math.h>
#include <float.h>
#define PROG "grade-card"
static void fail(const char *msg) { fprintf(stderr, "%s: %s\n", PROG, msg); exit(1); }
static void read_line(char *buf, int size)
{
    int c, n = 0, cut = 0;
    c = getchar();
    /* End of input fails only before the first character; a last line without its line break is
       still accepted. */
    if (c == EOF) fail("unexpected end of input");
    while (c != EOF && c != '\n') {
        /* One byte stays free for the zero byte, so number[13] keeps 12 characters. The excess is
           still read, so the next prompt doesn't get it as its answer. */
        if (n < size - 1) buf[n++] = (char)c; else cut = 1;
        c = getchar();
    }
    buf[n] = '\0';
    if (cut) fprintf(stderr, "%s: line too long, cut to %d characters\n", PROG, size - 1);
}
static float read_float(void)
{
    char word[100];
    char *end;
    double v;
    if (scanf("%99s", word) != 1) fail("unexpected end of input");
    v = strtod(word, &end);
    /* strtod stops at the first character it can't use: "56.7abc" gives 56.7, "abc" leaves end at
       word. It also accepts "nan", hence isnan. */
    if (end == word || isnan(v)) {
        fprintf(stderr, "%s: not a number: \"%s\"\n", PROG, word);
        exit(1);
    }
    /* Tested before the cast, while v is still a double: 1e39 fits a double but not a float. */
    if (isinf(v) || fabs(v) > FLT_MAX) {
        fprintf(stderr, "%s: number out of range: \"%s\"\n", PROG, word);
        exit(1);
    }
    return (float)v;
}
int main(void)
{
    char name[30], lesson[20], number[13];
    float vize, final, rate;
    printf("Enter your name and surname:");
    fflush(stdout);
    /* The three lines are read before the grades because scanf leaves the line break behind, which
       read_line would take as an empty line. */
    read_line(name, sizeof name);
    printf("\nEnter your name of lesson:");
    fflush(stdout);
    read_line(lesson, sizeof lesson);
    printf("Enter your number of school:");
    fflush(stdout);
    read_line(number, sizeof number);
    printf("\nEnter your grade of your vise");
    fflush(stdout);
    vize = read_float();
    printf("\nEnter your grade of your final");
    fflush(stdout);
    final = read_float();
    rate = vize * 0.4 + final * 0.6;
    printf("\nYour Name and Surname : %s\n", name);
    printf("\nYour number of School : %s\n", number);
    printf("\nYour Name of Lesson : %s\n", lesson);
    printf("\nGrade of Your Vise : %f", vize);
    printf("\nGrade of your Final : %f", final);
    printf("\nRate of Your Vise and Final : %f", rate);
    return 0;
}
