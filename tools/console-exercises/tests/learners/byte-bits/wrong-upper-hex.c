/* byte-bits: wrong. Fault: %X writes upper-case hexadecimal (1A) where the page has %x (1a). */
#include <stdio.h>
int main(void)
{
    unsigned char y = 26;
    int i;
    printf("Sayi : %X\n", y);
    for (i = 7; i >= 0; i--)
        printf(i ? "%d " : "%d", (y >> i) & 1);
    return 0;
}
