// The working folders of the runs on Windows. The limits themselves are the job object's, set by
// the runner (runner_windows.cpp): there is no process group to end here, and no bubblewrap.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sandbox.hpp"

namespace sandbox {

std::string make_folder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const auto now =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "console-exercises-%lu-%llx", GetCurrentProcessId(), now + attempt);
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error))
            return (base / name).string();
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "cannot make a working folder in " + base.string());
}

bool can_contain()
{
    return false;
}

const std::string& why_not()
{
    static const std::string reason =
        "there is no bubblewrap on Windows: a run has the job object's limits alone";
    return reason;
}

bool end(pid_t /*group*/, const std::string& dir)
{
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    return true;
}

}  // namespace sandbox
