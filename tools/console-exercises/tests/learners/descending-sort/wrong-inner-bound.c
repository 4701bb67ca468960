/* descending-sort: wrong. Fault: inner loop j < 9 never compares with the last element. */
#include <stdio.h>
int main(void)
{
    int values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int i, j, t;
    for (i = 0; i < 10; i++) {
        for (j = i + 1; j < 9; j++)
            if (values[j] > values[i]) {
                t = values[i]; values[i] = values[j]; values[j] = t;
            }
        printf("%d\n", values[i]);
    }
    return 0;
}
