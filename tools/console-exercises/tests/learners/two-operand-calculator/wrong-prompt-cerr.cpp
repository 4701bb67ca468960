// WRONG: the prompt a: is written on standard error (std::cerr).
#include <cstdint>
#include <iostream>

// Reads an operator and two 32-bit operands, then prints the equation with its result. read_int
// reports its own errors and returns false, leaving main only to return 1. An unknown operator
// ends quietly with status 0, but only after both operands are read.
static bool read_int(const char* what, int& v)
{
    long long x;
    if (!(std::cin >> x)) {
        if (std::cin.eof())
            std::cerr << "two-operand-calculator: unexpected end of input\n";
        else
            std::cerr << "two-operand-calculator: not a number (" << what << ")\n";
        return false;
    }
    // The wider x can hold 2147483648, so it is refused before the cast could change it.
    if (x < INT32_MIN || x > INT32_MAX) {
        std::cerr << "two-operand-calculator: number out of range\n";
        return false;
    }
    v = (int)x;
    return true;
}

int main()
{
    char op;
    int a, b;
    std::cout << "\nEnter a algebraic operation:" << std::flush;
    // get takes even a blank or line break as the operator, which >> would skip.
    if (!std::cin.get(op)) {
        std::cerr << "two-operand-calculator: unexpected end of input\n";
        return 1;
    }
    std::cerr << "a:";
    if (!read_int("a", a))
        return 1;
    std::cout << "\nb:" << std::flush;
    if (!read_int("b", b))
        return 1;
    // Unsigned arithmetic wraps, so 2147483647 + 1 gives -2147483648; signed overflow would be
    // undefined.
    uint32_t ua = (uint32_t)a, ub = (uint32_t)b;
    int r;
    switch (op) {
    case '*':
        r = (int)(ua * ub);
        break;
    case '+':
        r = (int)(ua + ub);
        break;
    case '-':
        r = (int)(ua - ub);
        break;
    case '/':
        if (b == 0) {
            std::cerr << "two-operand-calculator: division by zero\n";
            return 1;
        }
        // The true quotient, 2147483648, does not fit an int, so the division is avoided.
        if (a == INT32_MIN && b == -1)
            r = INT32_MIN;
        else
            r = a / b;
        break;
    default:
        return 0;
    }
    std::cout << '\n' << a << op << b << '=' << r << std::flush;
    return 0;
}
