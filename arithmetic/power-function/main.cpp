// Raises a typed base to a typed exponent of 1 or more with a recursive function.
#include "console.hpp"
#include "wrapping.hpp"

int taban = 0;
int us = 0;

// The base multiplied in `exponent` times, for an exponent of at least 1. Each call halves the
// exponent, so that even the largest exponent takes only 31 calls; wrapped multiplication is
// associative, so the product is the same as multiplying the base in one at a time.
int power(int base, int exponent)
{
    if (exponent == 1) {
        return base;
    }
    const int half = power(base, exponent / 2);
    const int square = wrapping::multiply(half, half);
    return exponent % 2 == 0 ? square : wrapping::multiply(square, base);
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
    console::print("Pow(x,y) = %d", power(taban, us));
    return 0;
}
