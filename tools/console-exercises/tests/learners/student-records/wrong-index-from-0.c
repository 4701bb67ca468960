/* student-records: wrong. Fault: prompts numbered by the array index (0., 1., 2.) instead of from 1. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include <math.h>
#include <float.h>
/* Reads the name, grade and birth date of three students, then prints the total of the grades
   divided by 3.0. Numbers pass through read_word too, so blanks and line breaks separate all
   fields alike. End of input or a refused number ends the program with status 1, while an overlong
   word is only cut with a warning. */
#define PROG "student-records"
struct date { int gun, ay, yil; };
struct student { char isim[20]; float not_; struct date dogumtarihi; };
static void fail(const char *msg) { fprintf(stderr, "%s: %s\n", PROG, msg); exit(1); }
static void read_word(char *buf, int size)
{
    int c, n = 0, cut = 0;
    do c = getchar(); while (c != EOF && isspace(c));
    if (c == EOF) fail("unexpected end of input");
    while (c != EOF && !isspace(c)) {
        /* Reading goes on after buf is full, so the rest of a long word does not become the next
           field. */
        if (n < size - 1) buf[n++] = (char)c; else cut = 1;
        c = getchar();
    }
    if (c != EOF) ungetc(c, stdin);
    buf[n] = '\0';
    if (cut) fprintf(stderr, "%s: word too long, cut to %d characters\n", PROG, size - 1);
}
static double read_number(int is_float)
{
    char w[100], *end;
    double v;
    read_word(w, sizeof w);
    v = strtod(w, &end);
    /* end stays at w when the word does not start with a number. NaN needs its own test, since it
       would pass both range comparisons below. */
    if (end == w || isnan(v) || (!is_float && (*end == '.' || *end == 'e' || *end == 'E'))) {
        fprintf(stderr, "%s: not a number: \"%s\"\n", PROG, w);
        exit(1);
    }
    if (is_float ? (isinf(v) || fabs(v) > FLT_MAX) : (v > 2147483647.0 || v < -2147483648.0)) {
        fprintf(stderr, "%s: number out of range: \"%s\"\n", PROG, w);
        exit(1);
    }
    return v;
}
int main(void)
{
    struct student s[3];
    int i = 0, nottoplam = 0, too_big = 0;
    double t;
    while (i < 3) {
        printf("%d. ogrencinin ismi : ", i);
        fflush(stdout);
        read_word(s[i].isim, sizeof s[i].isim);
        printf("%d. ogrencinin notu : ", i);
        fflush(stdout);
        s[i].not_ = (float)read_number(1);
        printf("%d. ogrencinin dogum tarihi (gun ay yil) : ", i);
        fflush(stdout);
        s[i].dogumtarihi.gun = (int)read_number(0);
        s[i].dogumtarihi.ay = (int)read_number(0);
        s[i].dogumtarihi.yil = (int)read_number(0);
        t = nottoplam + s[i].not_;
        /* Only noted here, so the remaining students are still read before the error is reported. */
        if (t >= 2147483648.0 || t <= -2147483649.0) too_big = 1;
        /* The fraction is dropped at each step: 80.5 and then 90.7 give 80, then 170. */
        nottoplam = (int)t;
        i++;
    }
    if (too_big) fail("total of the grades out of range");
    printf("%f", nottoplam / 3.0);
    return 0;
}
