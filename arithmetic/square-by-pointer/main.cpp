// Squares the number 5 twice: once by value and once through its address.
#include "console.hpp"

int kare(int x)
{
    const int a = x * x;
    return a;
}

// Only reads through the address: the number pointed to keeps its value.
int kare2(const int* x)
{
    const int a = *x * *x;
    return a;
}

int main()
{
    const int a = 5;
    int y = kare(a);
    console::print("%d\n", y);
    y = kare2(&a);
    console::print("%d\n", y);
    return 0;
}
