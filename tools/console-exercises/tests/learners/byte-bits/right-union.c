/* byte-bits: right. Union of eight 1-bit fields over an 8-bit integer.
   Page leaves open: blanks only between the bits (none after b0) and the final line break;
   chosen: no trailing blank; the final line break as the page says. Bit-field order is the compiler's
   (GCC on x86: b0 is the lowest bit). */
#include <stdio.h>
union number {
    struct { unsigned b0:1, b1:1, b2:1, b3:1, b4:1, b5:1, b6:1, b7:1; } bits;
    unsigned char y;
};
int main(void)
{
    union number n;
    n.y = 26;
    printf("Sayi : %x\n", n.y);
    printf("%d %d %d %d %d %d %d %d\n", n.bits.b7, n.bits.b6, n.bits.b5, n.bits.b4,
           n.bits.b3, n.bits.b2, n.bits.b1, n.bits.b0);
    return 0;
}
