/* textgauge: right. Own strlen/blank count/copy/prefix test; strncmp on the first five characters.
   Page leaves the final line break after "Esit degildir." open: chosen none. The second sentence
   is in the source as UTF-8 (ü is two bytes here), but only its first five bytes are compared
   and the first differs already (H, B), so the result is the same. */
#include <stdio.h>
#include <string.h>
int textgauge(const char *s) { int n = 0; while (s[n] != '\0') n++; return n; }
int bosluksayisi(const char *s) { int n = 0; for (; *s; s++) if (*s == ' ') n++; return n; }
void kopyala(char *to, const char *from) { while ((*to++ = *from++) != '\0') ; }
int esitmi(const char *s, const char *start)
{
    while (*start) if (*s++ != *start++) return 0;
    return 1;
}
int main(void)
{
    char c1[] = "Hadi gel koyumuze gidelim.";
    char c2[] = "Bugün hava güzel,hadi gel.";
    printf("%d\n", textgauge(c1));
    printf("%d\n", bosluksayisi(c1));
    if (strncmp(c1, c2, 5) == 0) printf("Esit");
    else printf("Esit degildir.");
    return 0;
}
