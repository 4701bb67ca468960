/* student-records: wrong. Fault: the rule "a total of the grades that an int cannot hold:
   total of the grades out of range, status 1" ignored; an average is written anyway. */
#include <stdio.h>
struct date { int gun, ay, yil; };
struct student { char isim[20]; float not_; struct date dogumtarihi; };
int main(void)
{
    struct student s[3];
    int i = 0, nottoplam = 0;
    double t;
    while (i < 3) {
        printf("%d. ogrencinin ismi : ", i + 1);
        if (scanf("%19s", s[i].isim) != 1) return 1;
        printf("%d. ogrencinin notu : ", i + 1);
        if (scanf("%f", &s[i].not_) != 1) return 1;
        printf("%d. ogrencinin dogum tarihi (gun ay yil) : ", i + 1);
        if (scanf("%d %d %d", &s[i].dogumtarihi.gun, &s[i].dogumtarihi.ay, &s[i].dogumtarihi.yil) != 3) return 1;
        t = (double)nottoplam + s[i].not_;
        nottoplam = (int)(long long)t;
        i++;
    }
    printf("%f", nottoplam / 3.0);
    return 0;
}
