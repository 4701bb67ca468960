/* descending-sort: wrong. Fault: outer loop i < 9 (the last element needs no pass), so the
   last value, 1, is never written. */
#include <stdio.h>
int main(void)
{
    int values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int i, j, t;
    for (i = 0; i < 9; i++) {
        for (j = i + 1; j < 10; j++)
            if (values[j] > values[i]) {
                t = values[i]; values[i] = values[j]; values[j] = t;
            }
        printf("%d\n", values[i]);
    }
    return 0;
}
