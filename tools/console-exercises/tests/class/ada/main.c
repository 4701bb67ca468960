/* Five numbers and their sum. */
#include <stdio.h>

/* Prompts for five numbers, adds each one as it is read and prints the total. */
int main(void)
{
    int numbers[5];
    int sum = 0;
    for (int i = 1; i <= 5; i++) {
        printf("%d.sayi = ", i);
        scanf("%d", &numbers[i - 1]);
        sum = sum + numbers[i - 1];
    }
    printf("Sum is %d", sum);
    return 0;
}
