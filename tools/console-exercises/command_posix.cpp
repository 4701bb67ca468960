// What the command needs of a POSIX system: see command_platform.hpp.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "command_platform.hpp"
#include "hints.hpp"

namespace console_exercises::platform {

std::filesystem::path own_path()
{
    // The error_code overload does not throw, so a system without /proc yields the empty path.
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
    // popen hands the command to the shell, so PAGER may hold options as well, such as less -R.
    const std::string command = pager != nullptr && *pager != '\0' ? pager : "less";
    std::FILE* to = popen(command.c_str(), "w");
    if (to == nullptr)
        return false;
    std::fwrite(text.data(), 1, text.size(), to);
    // pclose waits for the pager, so this returns only after the reader has left it.
    const int status = pclose(to);
    // 127 is the shell's status for a command it cannot find. Any other exit status counts as
    // shown, while a pager ended by a signal counts as not run.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

void explain_crashes(std::vector<row_result>& results, const std::vector<row>& rows, const prepared& ready,
                     const std::string& program, const std::optional<library_place>& library)
{
    // Positions rather than copies, so that each rerun finds its way back. This relies on
    // results[i] belonging to rows[i]. If rows 2 and 5 crashed, reruns[1] goes to results[5].
    std::vector<std::size_t> crashed;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].end.signal != 0) {
            crashed.push_back(i);
        }
    }
    if (crashed.empty() || ready.source.empty()) {
        return;
    }
    const prepared sanitized = build_sanitized(ready, program, library);
    // When the sanitized build fails, the results stay as they were, without a message.
    if (!sanitized.error.empty()) {
        return;
    }
    std::vector<row> again;
    again.reserve(crashed.size());
    for (const std::size_t i : crashed) {
        again.push_back(rows[i]);
    }
    const std::vector<row_result> reruns = check({sanitized.executable}, again);
    for (std::size_t k = 0; k < crashed.size(); ++k) {
        add_sanitizer_hint(results[crashed[k]], reruns[k]);
    }
}

rows_run run_rows(const std::string& executable, const std::vector<row>& rows,
                  const std::function<void(const row_result&)>& finished)
{
    rows_run run{check({executable}, rows, {}, finished), {}};
    // One row that draws numbers is enough for the note, and it is added once however many there
    // are.
    if (!sandbox::can_fix_clock() && std::any_of(rows.begin(), rows.end(), draws_numbers)) {
        run.notes.push_back(drawn_once_note());
    }
    return run;
}

}  // namespace console_exercises::platform
