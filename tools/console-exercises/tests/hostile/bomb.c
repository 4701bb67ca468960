/* A hostile submission: forks until the system refuses (bounded: 200 children, each gone after a
 * third of a second), beside a classmate who needs fork() too. */
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(void)
{
    int children = 0;
    for (int i = 0; i < 200; i++) {
        pid_t child = fork();
        if (child == 0) {
            usleep(300000);
            _exit(0);
        }
        if (child < 0)
            break;
        children++;
    }
    while (wait(NULL) > 0) {
    }
    printf("forked %d\n", children);
    return 0;
}
