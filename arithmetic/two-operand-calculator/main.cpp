// Applies one of the operators *, /, - and + to two integers and writes the equation with its
// result. The operator is the very first character typed; the two operands follow it.
#include "console.hpp"

int main()
{
    int a = 0;
    int b = 0;
    char process = 0;

    console::print("\nEnter a algebraic operation:");
    console::read_char(process);
    console::print("a:");
    console::read(a);
    console::print("\nb:");
    console::read(b);

    switch (process) {
    case '*':
        console::print("\n%d*%d=%d", a, b, a * b);
        break;
    case '/':
        if (b == 0) {
            console::fail("division by zero");
        }
        // The one quotient out of range, -2147483648 / -1, traps in the hardware; negated, it
        // wraps around to -2147483648 as the other operations do.
        console::print("\n%d/%d=%d", a, b, b == -1 ? -a : a / b);
        break;
    case '-':
        console::print("\n%d-%d=%d", a, b, a - b);
        break;
    case '+':
        console::print("\n%d+%d=%d", a, b, a + b);
        break;
    default:
        break;  // not an operator: no result
    }
    return 0;
}
