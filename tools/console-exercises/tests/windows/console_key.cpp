// A Windows program that waits for its key on the console itself (CONIN$), whatever its
// standard input is, as a learner's _getch() does: through pipes nobody can press it.
#include <windows.h>

#include <cstdio>

int main()
{
    std::printf("Press a key to go on");
    std::fflush(stdout);
    const HANDLE console =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        std::printf("\nno console to read\n");
        return 3;
    }
    SetConsoleMode(console, 0);
    INPUT_RECORD record{};
    DWORD got = 0;
    while (ReadConsoleInputA(console, &record, 1, &got) &&
           !(record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)) {
    }
    std::printf("\n");
    return 0;
}
