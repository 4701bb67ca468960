// What the command needs of a POSIX system: see command_platform.hpp.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "command_platform.hpp"

namespace console_exercises::platform {

std::filesystem::path own_path()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

bool output_is_terminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

bool page(const std::string& text)
{
    const char* pager = std::getenv("PAGER");
    const std::string command = pager != nullptr && *pager != '\0' ? pager : "less";
    std::FILE* to = popen(command.c_str(), "w");
    if (to == nullptr)
        return false;
    std::fwrite(text.data(), 1, text.size(), to);
    const int status = pclose(to);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

}  // namespace console_exercises::platform
