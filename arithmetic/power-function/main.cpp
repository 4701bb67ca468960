// Raises a typed base to a typed exponent of 1 or more with a recursive function.
#include "console.hpp"

int taban = 0;
int us = 0;

// Each step of the recursion takes a call and its stack frame; deeper than this it could run out
// of stack (Windows gives a program 1 MiB, and frames are larger under the sanitizers).
constexpr int deepest = 10000;

// The base multiplied in `exponent` times, for an exponent of at least 1: one call per step down.
int power(int base, int exponent)
{
    if (exponent == 1) {
        return base;
    }
    return base * power(base, exponent - 1);
}

int main()
{
    console::print("Enter first number : ");
    console::read(taban);
    console::print("Enter second number :");
    console::read(us);
    if (us < 1) {
        console::fail("the exponent must be 1 or more");
    }
    if (us > deepest) {
        console::fail("the exponent must be %d or less", deepest);
    }
    console::print("Pow(x,y) = %d", power(taban, us));
    return 0;
}
