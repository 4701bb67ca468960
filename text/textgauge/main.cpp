// String routines of its own over two built-in Turkish sentences: the length of the first, its
// number of blanks, and whether the two begin with the same five characters.
#include <cstring>

#include "console.hpp"

int textgauge(const char* str)
{
    int uz = 0;
    int j = 0;
    while (str[j] != '\0') {
        ++uz;
        ++j;
    }
    return uz;
}

int bosluksayisi(const char* str)
{
    int uz = 0;
    for (int j = 0; str[j] != '\0'; ++j) {
        if (str[j] == ' ') {
            ++uz;
        }
    }
    return uz;
}

// Writes no terminator: a destination at least as long as `str2` keeps its own.
void kopyala(char* str1, const char* str2)
{
    int j = 0;
    while (str2[j] != '\0') {
        str1[j] = str2[j];
        ++j;
    }
}

// 1 when `str2` begins with the whole of `str1`.
int esitmi(const char* str1, const char* str2)
{
    int j = 0;
    while (str1[j] != '\0') {
        if (str2[j] != str1[j]) {
            return 0;
        }
        ++j;
    }
    return 1;
}

int main()
{
    const char text1[27] = "Hadi gel koyumuze gidelim.";
    const char text2[27] = "Bug\xFCn hava g\xFCzel,hadi gel.";  // each ü is one Windows-1254 byte
    console::print("%d", textgauge(text1));
    console::print("\n%d", bosluksayisi(text1));
    if (std::strncmp(text1, text2, 5) == 0) {
        console::print("\nEsit");
    } else {
        console::print("\nEsit degildir.");
    }
    return 0;
}
