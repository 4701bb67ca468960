// Raises a typed base to a typed exponent by multiplying in a counted loop; an exponent of 0 or
// below multiplies nothing and gives 1.
#include "console.hpp"

int main()
{
    int taban = 0;
    int us = 0;
    int sonuc = 1;

    console::print("Enter first number : ");
    console::read(taban);
    console::print("\nEnter second number : ");
    console::read(us);
    for (int i = 0; i < us; ++i) {
        sonuc *= taban;
    }
    console::print("pow(x,y) = %d", sonuc);
    return 0;
}
