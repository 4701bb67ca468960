// array-min-max: right, C++ iostream. Same as the C one; cin.get() is the wait for Enter.
#include <iostream>
int main()
{
    int a[10] = {1, 6, 78, 85, -999, 29, 65, 36, 73, 999};
    int max = a[0], min = a[0];
    for (int i = 1; i < 10; i++) {
        if (a[i] > max)
            max = a[i];
        if (a[i] < min)
            min = a[i];
    }
    std::cout << max << '\n' << min << '\n' << std::flush;
    std::cin.get();
    return 0;
}
