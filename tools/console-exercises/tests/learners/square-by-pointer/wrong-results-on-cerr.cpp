// square-by-pointer: wrong. Fault: the results written on std::cerr, standard error, where the
// exercise writes them on standard output.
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
    std::cerr << kare(x) << '\n' << kare2(&x) << std::endl;
    return 0;
}
