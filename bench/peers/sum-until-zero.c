/* The running sum until 0, as a user would write it with the C library's stdio: the yardstick
 * for sum-until-zero's streaming speed. Measuring only; it is not one of the suite's programs. */
#include <stdio.h>

int main(void)
{
    int number = 0;
    /* Unsigned, so that the sum wraps around as the program's does. */
    unsigned sum = 0;
    do {
        printf("Enter a number:");
        if (scanf("%d", &number) != 1) {
            return 0;
        }
        sum += (unsigned)number;
        printf("%d\n", (int)sum);
    } while (number != 0);
    return 0;
}
