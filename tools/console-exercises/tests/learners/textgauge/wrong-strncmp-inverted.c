/* textgauge: wrong. Fault: strncmp's result read as a truth value (nonzero taken as equal), so it writes "Esit". */
#include <stdio.h>
#include <string.h>
int textgauge(const char *s) { int n = 0; while (s[n] != '\0') n++; return n; }
int bosluksayisi(const char *s) { int n = 0; for (; *s; s++) if (*s == ' ') n++; return n; }
int main(void)
{
    char c1[] = "Hadi gel koyumuze gidelim.";
    char c2[] = "Bugün hava güzel,hadi gel.";
    printf("%d\n", textgauge(c1));
    printf("%d\n", bosluksayisi(c1));
    if (strncmp(c1, c2, 5)) printf("Esit");
    else printf("Esit degildir.");
    return 0;
}
