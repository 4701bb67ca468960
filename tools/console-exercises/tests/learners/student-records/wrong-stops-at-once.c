/* WRONG: stops with the range error as soon as a partial total leaves the int range, before the remaining students are read. */
#include <stdio.h>

/* Reads three students with scanf, adds their grades into an int total and prints it divided by
   3.0. Each scanf result is kept in r; when it is not 1, fail picks the message from it and
   supplies the exit status 1. */
struct date { int gun, ay, yil; };
struct student { char name[20]; float grade; struct date dogumtarihi; };

static int fail(int r)
{
    if (r == EOF)
        fprintf(stderr, "student-records: unexpected end of input\n");
    else
        fprintf(stderr, "student-records: not a number\n");
    return 1;
}

int main(void)
{
    struct student std[3];
    int nottoplam = 0;
    int i = 0;
    while (i < 3) {
        int r;
        printf("%d. ogrencinin ismi : ", i + 1);
        fflush(stdout);
        r = scanf("%19s", std[i].name);
        if (r != 1)
            return fail(r);
        /* %19s stops after 19 characters, so the next one shows whether the word was longer. A
           name of exactly 19 letters finds a blank here and gets no warning. */
        int ch = getchar();
        if (ch != EOF && ch != ' ' && ch != '\n' && ch != '\t') {
            while (ch != EOF && ch != ' ' && ch != '\n' && ch != '\t')
                ch = getchar();
            fprintf(stderr, "student-records: word too long, cut to 19 characters\n");
        }
        if (ch != EOF)
            ungetc(ch, stdin);
        printf("%d. ogrencinin notu : ", i + 1);
        fflush(stdout);
        r = scanf("%f", &std[i].grade);
        if (r != 1)
            return fail(r);
        printf("%d. ogrencinin dogum tarihi (gun ay yil) : ", i + 1);
        fflush(stdout);
        r = scanf("%d", &std[i].dogumtarihi.gun);
        /* Each part is read only if the one before succeeded, so r still holds the first failure
           at the check below. */
        if (r == 1) r = scanf("%d", &std[i].dogumtarihi.ay);
        if (r == 1) r = scanf("%d", &std[i].dogumtarihi.yil);
        if (r != 1)
            return fail(r);
        double sum = (double)nottoplam + std[i].grade;
        /* The cast below drops the fraction, so 2147483647.5 still fits and 2147483648 is the
           first sum too large. */
        if (sum >= 2147483648.0 || sum <= -2147483649.0) {
            fprintf(stderr, "student-records: total of the grades out of range\n");
            return 1;
        }
        nottoplam = (int)sum;
        i++;
    }
    printf("%f", nottoplam / 3.0);
    fflush(stdout);
    return 0;
}
