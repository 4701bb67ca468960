/* textgauge: wrong. Fault: the length loop counts the terminating zero byte too (27, not 26). */
#include <stdio.h>
#include <string.h>
int textgauge(const char *s) { int n = 0; while (s[n++] != '\0') ; return n; }
int bosluksayisi(const char *s) { int n = 0; for (; *s; s++) if (*s == ' ') n++; return n; }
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
