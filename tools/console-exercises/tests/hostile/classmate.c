/* power-loop, as a learner writes it in C, who also uses fork(): ten children at the start, which
 * must all start however a classmate's program behaves. */
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(void)
{
    int taban, us, i;
    unsigned int sonuc = 1;

    for (i = 0; i < 10; i++) {
        pid_t child = fork();
        if (child == 0) {
            usleep(100000);
            _exit(0);
        }
        if (child < 0)
            return 3;
    }
    while (wait(NULL) > 0) {
    }
    printf("Enter first number : ");
    if (scanf("%d", &taban) != 1)
        return 1;
    printf("\nEnter second number : ");
    if (scanf("%d", &us) != 1)
        return 1;
    for (i = 0; i < us; i++)
        sonuc = sonuc * (unsigned int)taban;
    printf("pow(x,y) = %d", (int)sonuc);
    return 0;
}
