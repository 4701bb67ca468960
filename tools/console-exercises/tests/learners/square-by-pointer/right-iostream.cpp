// square-by-pointer: right, C++; ends with a line break (page leaves it open).
#include <iostream>
int kare(int x)
{
    return x * x;
}
int kare2(int* x)
{
    return *x * *x;
}
int main()
{
    int x = 5;
    std::cout << kare(x) << '\n' << kare2(&x) << std::endl;
    return 0;
}
