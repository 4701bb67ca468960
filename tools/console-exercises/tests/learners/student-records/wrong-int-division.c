/* student-records: wrong. Fault: the average by integer division, (float)(nottoplam / 3), where
   the page divides by 3.0 in double (83.000000 for a total of 251, not 83.666667). */
#include <stdio.h>
struct date { int gun, ay, yil; };
struct student { char isim[20]; float not_; struct date dogumtarihi; };
int main(void)
{
    struct student s[3];
    int i = 0, nottoplam = 0, too_big = 0;
    double t;
    while (i < 3) {
        printf("%d. ogrencinin ismi : ", i + 1);
        if (scanf("%19s", s[i].isim) != 1) return 1;
        printf("%d. ogrencinin notu : ", i + 1);
        if (scanf("%f", &s[i].not_) != 1) return 1;
        printf("%d. ogrencinin dogum tarihi (gun ay yil) : ", i + 1);
        if (scanf("%d %d %d", &s[i].dogumtarihi.gun, &s[i].dogumtarihi.ay, &s[i].dogumtarihi.yil) != 3) return 1;
        t = (double)nottoplam + s[i].not_;
        if (t >= 2147483648.0 || t <= -2147483649.0) too_big = 1;
        else nottoplam = t;
        i++;
    }
    if (too_big) { fprintf(stderr, "student-records: total of the grades out of range\n"); return 1; }
    printf("%f", (float)(nottoplam / 3));
    return 0;
}
