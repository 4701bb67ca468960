// The Windows command's check through pipes: see runner_windows.hpp.
#include "runner_windows.hpp"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "pipe_row.hpp"
#include "screens.hpp"
#include "translate.hpp"

namespace console_exercises {
namespace {

using clock_type = std::chrono::steady_clock;

struct handle {
    HANDLE h = nullptr;
    handle() = default;
    explicit handle(HANDLE value) : h(value) {}
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    ~handle() { reset(); }
    void reset()
    {
        if (h != nullptr && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        h = nullptr;
    }
};

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + " (Windows error " + std::to_string(GetLastError()) + ")");
}

// The job: its processes end when it is closed, may not start more than `processes`, and get
// no crash dialog that would wait for a person.
void set_job_limits(HANDLE job, const sandbox::limits& limit)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                            JOB_OBJECT_LIMIT_ACTIVE_PROCESS | JOB_OBJECT_LIMIT_JOB_TIME;
    info.BasicLimitInformation.ActiveProcessLimit = static_cast<DWORD>(limit.processes);
    // In units of 100 ns.
    info.BasicLimitInformation.PerJobUserTimeLimit.QuadPart = limit.cpu_seconds * 10'000'000LL;
    if (limit.memory_bytes > 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_JOB_MEMORY;
        info.JobMemoryLimit = static_cast<SIZE_T>(limit.memory_bytes);
    }
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info);
}

struct pipe_run {
    std::string output;
    DWORD status = 0;
    bool timed_out = false;
    bool too_much_output = false;
};

// The command line of one program without arguments: its path in quotes.
std::string command_line(const std::string& executable)
{
    return "\"" + executable + "\"";
}

pipe_run run(const std::string& executable, const std::string& input, const sandbox::limits& limit)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle in_read;
    handle in_write;
    handle out_read;
    handle out_write;
    if (!CreatePipe(&in_read.h, &in_write.h, &inherit, 0) ||
        !CreatePipe(&out_read.h, &out_write.h, &inherit, 0))
        fail("cannot make the program's pipes");
    SetHandleInformation(in_write.h, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);

    // The program inherits its three standard handles and nothing else.
    HANDLE inherited[] = {in_read.h, out_write.h};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attributes(size, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                   nullptr, nullptr))
        fail("cannot limit the program's handles");

    STARTUPINFOEXA start{};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    start.StartupInfo.wShowWindow = SW_HIDE;
    start.StartupInfo.hStdInput = in_read.h;
    start.StartupInfo.hStdOutput = out_write.h;
    start.StartupInfo.hStdError = out_write.h;
    start.lpAttributeList = list;

    const std::filesystem::path dir = sandbox::make_folder();
    handle job(CreateJobObjectA(nullptr, nullptr));
    if (job.h == nullptr)
        fail("cannot make a job object");
    set_job_limits(job.h, limit);

    // A console of its own that nobody types into, hidden: a program that reads the console
    // itself waits there until the time limit, not for the keys of whoever runs the check.
    std::string line = command_line(executable);
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT;
    const std::string folder = dir.string();
    if (!CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        folder.c_str(), &start.StartupInfo, &process)) {
        DeleteProcThreadAttributeList(list);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        fail("cannot start " + executable);
    }
    DeleteProcThreadAttributeList(list);
    handle program(process.hProcess);
    handle thread(process.hThread);
    AssignProcessToJobObject(job.h, program.h);
    ResumeThread(thread.h);
    in_read.reset();
    out_write.reset();

    // The lines go in all at once, from a thread of their own, so that a program that does not read
    // them cannot block the reading of its output; then its input ends.
    struct feed {
        HANDLE pipe;
        const std::string* input;
    } lines{in_write.h, &input};
    const auto write_all = [](LPVOID data) -> DWORD {
        const auto* f = static_cast<const feed*>(data);
        DWORD written = 0;
        for (std::size_t at = 0; at < f->input->size(); at += written) {
            if (!WriteFile(f->pipe, f->input->data() + at, static_cast<DWORD>(f->input->size() - at),
                           &written, nullptr))
                break;
        }
        CloseHandle(f->pipe);
        return 0;
    };
    in_write.h = nullptr;  // the feeder closes it
    handle feeder(CreateThread(nullptr, 0, write_all, &lines, 0, nullptr));
    if (feeder.h == nullptr) {
        CloseHandle(lines.pipe);
        TerminateJobObject(job.h, 1);
        fail("cannot start feeding the program");
    }

    pipe_run r;
    const auto deadline = clock_type::now() + limit.wall;
    // Until the program ends (a child it left may hold the pipe open), the time limit passes or it
    // writes too much.
    for (;;) {
        const bool ended = WaitForSingleObject(program.h, 0) == WAIT_OBJECT_0;
        DWORD available = 0;
        while (PeekNamedPipe(out_read.h, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(out_read.h, buffer, sizeof buffer, &got, nullptr) || got == 0)
                break;
            r.output.append(buffer, got);
            // A console shows CR LF as a line break, and a C program's text mode writes it so.
            for (std::size_t at = r.output.find("\r\n"); at != std::string::npos;
                 at = r.output.find("\r\n", at))
                r.output.erase(at, 1);
            if (r.output.size() > static_cast<std::size_t>(limit.output_bytes)) {
                r.too_much_output = true;
                break;
            }
        }
        if (ended || r.too_much_output)
            break;
        if (clock_type::now() >= deadline) {
            r.timed_out = true;
            break;
        }
        WaitForSingleObject(program.h, 10);
    }
    TerminateJobObject(job.h, 1);
    WaitForSingleObject(program.h, 5000);
    GetExitCodeProcess(program.h, &r.status);
    // A feeder blocked on a pipe that the program never read fails now that the program is gone.
    out_read.reset();
    WaitForSingleObject(feeder.h, INFINITE);
    job.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return r;
}

// An exit code that is a Windows exception: the program crashed.
bool crashed(DWORD status)
{
    return (status & 0xC0000000U) == 0xC0000000U;
}

}  // namespace

pipe_check check_through_pipes(const std::string& executable, const std::vector<row>& rows,
                               const sandbox::limits& limits)
{
    pipe_check out;
    for (const row& rw : rows) {
        const std::optional<pipe_row> p = through_pipes(rw);
        if (!p) {
            out.left_out.push_back(rw.name);
            continue;
        }
        const pipe_run got = run(executable, p->input, limits);
        row_result r;
        r.program = rw.program;
        r.name = rw.name;
        r.group = group_name(rw.group);
        r.tries = rw.tries;
        // What was sent: the lines (a key cannot be pressed through a pipe).
        for (const step& s : rw.steps)
            if (s.what == step::kind::line)
                r.typed.push_back(s);
        r.expected = p->expected;
        r.actual = got.output;
        r.expected_status = rw.status;
        r.end.timed_out = got.timed_out;
        r.end.too_much_output = got.too_much_output;
        if (!got.timed_out && !got.too_much_output)
            r.end.status = static_cast<int>(got.status);
        r.passed =
            !got.timed_out && !got.too_much_output && r.end.status == rw.status && matches(*p, got.output);
        if (!matches(*p, got.output)) {
            std::size_t at = 0;
            while (at < r.expected.size() && at < r.actual.size() && r.expected[at] == r.actual[at])
                ++at;
            r.first_difference = at;
            if (final_screen(r.expected) == final_screen(r.actual))
                r.hints.emplace_back(translated(final_break_hint(p->final_break)));
        }
        if (got.timed_out && p->presses_keys)
            r.hints.emplace_back(
                "still waiting, in a row that presses a key: the program seems to wait for a key on the "
                "console "
                "itself, which a check through pipes cannot press; a key wait must return at once when its "
                "input is not a console");
        else if (got.timed_out)
            r.hints.emplace_back("stopped after the time limit: it did not end after its input did");
        if (got.too_much_output)
            r.hints.emplace_back("stopped: it wrote more than the output limit");
        if (!got.timed_out && crashed(got.status)) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lX", got.status);
            r.hints.emplace_back(std::string("ended by an exception, code ") + code + " (a crash)");
        }
        out.results.push_back(std::move(r));
    }
    return out;
}

check_plan plan_for(std::size_t /*rows*/, const sandbox::limits& limits)
{
    return {.at_a_time = 1, .limit = limits.wall, .limit_per_row = true};
}

// No clock is fixed here: a row whose numbers are drawn runs once, like any.
std::size_t runs_of(const std::vector<row>& rows)
{
    return rows.size();
}

prepared build_sanitized(const prepared& /*first*/, const std::string& /*name*/,
                         const std::optional<library_place>& /*library*/)
{
    return {.error = "the Windows command builds no source"};
}

prepared prepare(const std::string& path, const std::string& /*name*/,
                 const std::optional<library_place>& /*library*/)
{
    std::error_code error;
    const std::filesystem::path given(path);
    if (!std::filesystem::exists(given, error))
        return {.error = "no such file or folder: " + path};
    if (std::filesystem::is_directory(given, error) || given.extension() == ".c" ||
        given.extension() == ".cpp")
        return {.error = "on Windows, check takes a program built already (an .exe): build " + path +
                         " first, for example with gcc main.c -o main.exe, and check main.exe"};
    return {.executable = std::filesystem::absolute(given, error).string()};
}

}  // namespace console_exercises
