/* power-loop: right, plain scanf (exercise rows; bad input not as the library does).
   No final line break (page). */
#include <stdio.h>
int main(void)
{
    int taban, us, i;
    unsigned sonuc = 1;
    printf("Enter first number : ");
    if (scanf("%d", &taban) != 1) return 1;
    printf("\nEnter second number : ");
    if (scanf("%d", &us) != 1) return 1;
    for (i = 1; i <= us; i++) sonuc = sonuc * taban;
    printf("pow(x,y) = %d", (int)sonuc);
    return 0;
}
