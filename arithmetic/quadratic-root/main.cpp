// Finds a positive root of a·x^2 + b·x + c = 0 by the quadratic formula in integer arithmetic:
// the root with the plus sign if it is positive, otherwise the one with the minus sign.
#include <cmath>

#include "console.hpp"

int kokdelta(int a, int b, int c)
{
    // Zero for a = 0, and for a = -2147483648, whose double wraps around. Being even, it is never
    // -1, the one divisor besides 0 that the hardware traps on.
    const int divisor = 2 * a;
    if (divisor == 0) {
        console::fail("division by zero: 2*a is 0");
    }
    const int discriminant = b * b - 4 * a * c;
    // Also when b*b or 4*a*c has wrapped around.
    if (discriminant < 0) {
        console::fail("no real root");
    }
    const int kokdelta = static_cast<int>(std::sqrt(static_cast<double>(discriminant)));
    const int kok1 = (kokdelta - b) / divisor;
    const int kok2 = (-b - kokdelta) / divisor;
    int result = 0;
    if (kok1 > 0) {
        result = kok1;
    } else if (kok2 > 0) {
        result = kok2;
    } else {
        console::fail("no positive root");
    }
    return result;
}

int main()
{
    int a = 0;
    int b = 0;
    int c = 0;

    console::put_line("Please enter three numbers for equation : ");
    console::read(a);
    console::read(b);
    console::read(c);
    console::print("a.x^2 + b.x + c denkleminin koku : %d", kokdelta(a, b, c));
    return 0;
}
