/* A hostile submission: fills the system's temporary folder (bounded: 24 files of 900 KB, the
 * same point as 900 MB). The test defines MARKER. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    static char block[900 * 1024];
    memset(block, 'x', sizeof block);
    int written = 0;
    for (int i = 0; i < 24; i++) {
        char path[64];
        snprintf(path, sizeof path, "/tmp/hostile-%s-%d", MARKER, i);
        FILE* file = fopen(path, "w");
        if (file == NULL)
            break;
        written += fwrite(block, 1, sizeof block, file) == sizeof block;
        fclose(file);
    }
    printf("wrote %d files\n", written);
    return 0;
}
