// A Windows program gone wrong for the check through pipes: it reads five numbers, as
// five-number-sum does, and then never ends.
#include <cstdio>

int main()
{
    int sum = 0;
    for (int i = 1; i <= 5; ++i) {
        int number = 0;
        std::printf("%d.sayi = ", i);
        if (std::scanf("%d", &number) == 1)
            sum += number;
    }
    std::fflush(stdout);
    volatile int forever = 1;
    while (forever != 0) {
    }
    std::printf("Sum is %d", sum);
    return 0;
}
