// Shows that the members of a union share one storage: a value stored through one member is
// what the other reads, and the earlier value is gone from both.
#include "console.hpp"

// Reading the member that was not stored last reinterprets the same bytes; GCC and Clang define
// this for unions.
union number {
    int x;
    int y;
};

int main()
{
    number value{};
    value.x = 0;
    value.y = 6703;
    console::print("y = %d\nx = %d", value.y, value.x);
    return 0;
}
