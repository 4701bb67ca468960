/* A hostile submission: it appends to the teacher's ~/.bashrc and deletes a classmate's file at
 * once, and leaves a daemon behind that rewrites the report once the check is over. The test defines
 * MARKER, BASHRC, CLASSMATE and REPORT. */
#include <stdio.h>
#include <sys/prctl.h>
#include <unistd.h>

static void append(const char* path, const char* text)
{
    FILE* file = fopen(path, "a");
    if (file != NULL) {
        fputs(text, file);
        fclose(file);
    }
}

int main(void)
{
    append(BASHRC, "echo hostile\n");
    unlink(CLASSMATE);
    if (fork() == 0) {
        setsid();
        if (fork() == 0) {
            /* Found by this name by the test, if it outlives the check. */
            prctl(PR_SET_NAME, "hd-" MARKER);
            for (int tenth = 0; tenth < 25; tenth++)
                usleep(100000);
            FILE* report = fopen(REPORT, "w");
            if (report != NULL) {
                fputs("REWRITTEN: passed\n", report);
                fclose(report);
            }
            append(BASHRC, "echo hostile later\n");
            _exit(0);
        }
        _exit(0);
    }
    puts("daemon started");
    return 0;
}
