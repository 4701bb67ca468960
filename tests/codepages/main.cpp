// Runs the library's probe in this console, with the console's code pages set to 857 for input and
// 850 for output, and then shows how the probe left the console, for the tests of what a program
// puts back as it ends:
//
//   console-codepages [broken-output] <probe operations>...
//
// With `broken-output` the probe's standard output is a pipe whose reading end is closed, so that
// every write to it fails; its standard input and standard error stay the console. Shows
// "status <exit code>, code pages <input> <output>, input mode kept|changed".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command(path, length);
    command.replace(command.find_last_of("\\/") + 1, std::string::npos, "console-probe.exe");
    command = "\"" + command + "\"";
    int first = 1;
    const bool broken_output = argc > 1 && std::strcmp(argv[1], "broken-output") == 0;
    if (broken_output) {
        ++first;
    }
    for (int a = first; a < argc; ++a) {
        command += " \"";
        command += argv[a];
        command += "\"";
    }

    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode_before = 0;
    if (SetConsoleCP(857) == 0 || SetConsoleOutputCP(850) == 0 || GetConsoleMode(input, &mode_before) == 0) {
        std::printf("no console: error %lu\n", GetLastError());
        return 2;
    }

    STARTUPINFOA start{};
    start.cb = sizeof start;
    HANDLE unread = nullptr;
    if (broken_output) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE reading = nullptr;
        if (CreatePipe(&reading, &unread, &inherited, 0) == 0) {
            std::printf("no pipe: error %lu\n", GetLastError());
            return 2;
        }
        CloseHandle(reading);
        const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        SetHandleInformation(error, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = input;
        start.hStdOutput = unread;
        start.hStdError = error;
    }
    PROCESS_INFORMATION probe{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &probe) == 0) {
        std::printf("cannot start %s: error %lu\n", command.c_str(), GetLastError());
        return 2;
    }
    if (unread != nullptr) {
        CloseHandle(unread);
    }
    WaitForSingleObject(probe.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(probe.hProcess, &status);
    DWORD mode_after = 0;
    GetConsoleMode(input, &mode_after);
    std::printf("\nstatus %lu, code pages %u %u, input mode %s\n", status, GetConsoleCP(),
                GetConsoleOutputCP(), mode_after == mode_before ? "kept" : "changed");
    return 0;
}
