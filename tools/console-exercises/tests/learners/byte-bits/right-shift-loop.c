/* byte-bits: right, by shifts instead of a union; final line break written this time
   (page leaves the final line break open). */
#include <stdio.h>
int main(void)
{
    unsigned char y = 26;
    int i;
    printf("Sayi : %x\n", y);
    for (i = 7; i >= 0; i--)
        printf(i ? "%d " : "%d\n", (y >> i) & 1);
    return 0;
}
