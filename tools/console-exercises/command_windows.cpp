// What the command needs of Windows: see command_platform.hpp. The class report is not here:
// its limits on a learner's program are those of a POSIX system.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "class_check.hpp"
#include "command_platform.hpp"
#include "runner_windows.hpp"

namespace console_exercises::platform {

std::filesystem::path own_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0)
            return {};
        if (got < path.size()) {
            path.resize(got);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool output_is_terminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool page(const std::string& text)
{
    const char* pager = std::getenv("PAGER");
    const std::string command = pager != nullptr && *pager != '\0' ? pager : "more";
    std::FILE* to = _popen(command.c_str(), "w");
    if (to == nullptr)
        return false;
    std::fwrite(text.data(), 1, text.size(), to);
    return _pclose(to) == 0;
}

// The Windows command checks a program built already: there is no source to build again.
void explain_crashes(std::vector<row_result>& /*results*/, const std::vector<row>& /*rows*/,
                     const prepared& /*ready*/, const std::string& /*program*/,
                     const std::optional<library_place>& /*library*/)
{
}

rows_run run_rows(const std::string& executable, const std::vector<row>& rows,
                  const std::function<void(const row_result&)>& finished)
{
    pipe_check c = check_through_pipes(executable, rows);
    if (finished) {
        for (const row_result& r : c.results) {
            finished(r);
        }
    }
    rows_run run{std::move(c.results), {pipes_note}};
    for (const std::string& name : c.left_out) {
        run.notes.push_back("not run  " + name +
                            ": it ends the input early, which a pipe cannot do as a console does");
    }
    return run;
}

}  // namespace console_exercises::platform

namespace class_report {

int class_command(const std::vector<console_exercises::row>& /*rows*/, const class_options& /*options*/,
                  const std::optional<console_exercises::library_place>& /*library*/, std::ostream& /*out*/)
{
    std::cerr
        << "console-exercises: --class runs on Linux, which sets the limits on each learner's program\n";
    return 2;
}

}  // namespace class_report
