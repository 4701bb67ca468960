// Reads three students' names, grades and birth dates and writes the average of their grades.
#include "console.hpp"

struct date {
    int gun;
    int ay;
    int yil;
};

struct student {
    char name[20];
    int age;
    float grade;
    date dogumtarihi;
};

int main()
{
    student std[3] = {};
    int i = 0;
    int nottoplam = 0;

    while (i < 3) {
        console::print("%d. ogrencinin ismi : ", i + 1);
        console::read_word(std[i].name);
        console::print("%d. ogrencinin notu : ", i + 1);
        console::read(std[i].grade);
        console::print("%d. ogrencinin dogum tarihi (gun ay yil) : ", i + 1);
        console::read(std[i].dogumtarihi.gun);
        console::read(std[i].dogumtarihi.ay);
        console::read(std[i].dogumtarihi.yil);
        ++i;
    }
    // The total is an integer: every partial sum loses its fraction. A sum that the integer
    // cannot hold has no truncated value, so it ends the program instead.
    for (i = 0; i <= 2; ++i) {
        const double sum = static_cast<double>(nottoplam) + static_cast<double>(std[i].grade);
        if (!(sum > -2147483649.0 && sum < 2147483648.0)) {
            console::fail("total of the grades out of range");
        }
        nottoplam = static_cast<int>(sum);
    }
    console::print("%f", static_cast<double>(nottoplam) / 3);
    return 0;
}
