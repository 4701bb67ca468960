// A learner's program gone wrong, in the way its argument names: for the tests of the limits.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void hang()
{
    for (;;)
        pause();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    // Says "full" once the process limit is reached, and goes on.
    if (std::strcmp(what, "fork-bomb") == 0) {
        bool told = false;
        for (;;) {
            if (fork() < 0 && !told) {
                std::puts("full");
                std::fflush(stdout);
                told = true;
            }
        }
    }
    // A classmate's ordinary use of fork(): twenty children at once.
    if (std::strcmp(what, "forks") == 0) {
        int forked = 0;
        for (int i = 0; i < 20; ++i) {
            const pid_t child = fork();
            if (child == 0)
                hang();
            forked += child > 0 ? 1 : 0;
        }
        std::printf("forked %d of 20\n", forked);
        return forked == 20 ? 0 : 5;
    }
    if (std::strcmp(what, "print") == 0) {
        for (;;)
            std::fputs("and again and again and again\n", stdout);
    }
    if (std::strcmp(what, "hang") == 0)
        hang();
    if (std::strcmp(what, "spin") == 0) {
        volatile unsigned turns = 0;
        for (;;)
            turns = turns + 1U;
    }
    if (std::strcmp(what, "crash") == 0) {
        std::fputs("about to crash\n", stdout);
        std::fflush(stdout);
        std::abort();
    }
    if (std::strcmp(what, "memory") == 0) {
        std::vector<char*> blocks;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(std::size_t{16} << 20U));
            if (block == nullptr)
                return 3;
            std::memset(block, 1, std::size_t{16} << 20U);
            blocks.push_back(block);
        }
    }
    // A child that leaves the process group and the session, then the parent ends at once.
    if (std::strcmp(what, "background") == 0) {
        if (fork() == 0) {
            setsid();
            if (fork() == 0)
                hang();
            hang();
        }
        std::puts("done");
        return 0;
    }
    if (std::strcmp(what, "file") == 0) {
        FILE* file = std::fopen("big", "w");
        if (file == nullptr)
            return 4;
        for (;;)
            std::fputs("a line of a file without end\n", file);
    }
    return 2;
}
