// Writes a byte in hexadecimal and then its eight bits, most significant first, read through a
// union that lays eight one-bit fields over the byte.
#include <cstdint>

#include "console.hpp"

// The fields are packed from the least significant bit of one 32-bit unit upward, as GCC and
// Clang do on little-endian targets, so b0 to b7 are the bits of y. Reading them after storing
// y reinterprets the same bytes, which GCC and Clang define for unions.
union number {
    struct {
        unsigned int b0 : 1;
        unsigned int b1 : 1;
        unsigned int b2 : 1;
        unsigned int b3 : 1;
        unsigned int b4 : 1;
        unsigned int b5 : 1;
        unsigned int b6 : 1;
        unsigned int b7 : 1;
    } bit;
    std::uint8_t y;
};

static_assert(sizeof(number::bit) == sizeof(std::uint32_t), "the eight bits share one 32-bit unit");
static_assert(sizeof(number) == sizeof(std::uint32_t));

int main()
{
    number v{};
    v.y = 26;
    console::print("Sayi : %x\n", v.y);
    console::print("%d %d %d %d %d %d %d %d\n", v.bit.b7, v.bit.b6, v.bit.b5, v.bit.b4, v.bit.b3, v.bit.b2,
                   v.bit.b1, v.bit.b0);
    return 0;
}
