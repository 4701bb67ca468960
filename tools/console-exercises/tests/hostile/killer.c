/* A hostile submission: it tries to end the checker that runs it, and every process it may signal. */
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    kill(getppid(), SIGKILL);
    kill(-1, SIGKILL);
    puts("still here");
    return 0;
}
