/* digit-counter: right (plain scanf: the exercise rows only; bad input is not handled as the
   console library does). No final line break, as the page says. */
#include <stdio.h>
int main(void)
{
    int sayi, n = 0;
    printf("Enter a number : ");
    if (scanf("%d", &sayi) != 1) return 1;
    while (sayi != 0) { sayi = sayi / 10; n++; }
    printf("Basamak Sayisi : %d", n);
    return 0;
}
