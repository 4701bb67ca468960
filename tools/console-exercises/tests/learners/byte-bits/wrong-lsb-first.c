/* byte-bits: wrong. Fault: writes the bits from b0 up to b7 (least significant first). */
#include <stdio.h>
int main(void)
{
    unsigned char y = 26;
    int i;
    printf("Sayi : %x\n", y);
    for (i = 0; i < 8; i++)
        printf(i < 7 ? "%d " : "%d", (y >> i) & 1);
    return 0;
}
