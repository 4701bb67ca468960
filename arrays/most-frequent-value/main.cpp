// Writes twenty built-in integers as a numbered table, then their largest and the value that
// occurs most often with its count, and waits for a key.
#include <iterator>

#include "console.hpp"

// The index of the element that frekans reports, set by frekans.
int indis = 0;

// The largest of the boyut integers from dizi on; boyut is at least 1. Starting from the first
// element keeps the result right when all of them are negative.
int enbuyuk(const int* dizi, int boyut)
{
    int max = dizi[0];
    for (int j = 0; j < boyut; ++j) {
        if (dizi[j] > max) {
            max = dizi[j];
        }
    }
    return max;
}

// The highest number of times that any one value occurs among the boyut integers from dizi on;
// indis is left at the first occurrence of that value, the earliest one when several values
// share the count. A boyut outside 1 to 20, the capacity of the counters, counts nothing: 0.
int frekans(const int* dizi, int boyut)
{
    int d[20] = {};
    indis = 0;
    if (boyut < 1 || boyut > static_cast<int>(std::size(d))) {
        return 0;
    }
    // Every element against every element, itself included: d[j] is the number of occurrences
    // of dizi[j] in the whole array.
    for (int j = 0; j < boyut; ++j) {
        for (int k = 0; k < boyut; ++k) {
            if (dizi[j] == dizi[k]) {
                ++d[j];
            }
        }
    }
    int encok = d[0];
    for (int j = 0; j < boyut; ++j) {
        if (d[j] > encok) {
            encok = d[j];
            indis = j;
        }
    }
    return encok;
}

int main()
{
    const int A[20] = {1, 2, 3, 3, 3, 3, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 9};

    console::print("%s%13s\n", "Element", "value");
    for (int i = 0; i <= 19; ++i) {
        console::print("%7d%13d\n", i, A[i]);
    }
    console::print("En buyuk deger = %d\n", enbuyuk(A, 20));
    const int count = frekans(A, 20);
    console::print("En cok tekrar eden %d sayisi : %d\n", A[indis], count);
    console::wait_for_key();
    return 0;
}
