/* digit-counter: wrong. Fault: a line break written after the count, where the page says the
   output ends without one. */
#include <stdio.h>
int main(void)
{
    int sayi, n = 0;
    printf("Enter a number : ");
    if (scanf("%d", &sayi) != 1) return 1;
    while (sayi != 0) { sayi = sayi / 10; n++; }
    printf("Basamak Sayisi : %d\n", n);
    return 0;
}
