#include "run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

namespace support {
namespace {

using clock = std::chrono::steady_clock;
using console_exercises::argv_of;

// Output beyond this is a runaway program; the run is stopped.
constexpr std::size_t output_limit = 64 << 20;

void check(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

struct pipe_pair {
    int read = -1;
    int write = -1;
    pipe_pair()
    {
        int fds[2];
        check(::pipe2(fds, O_CLOEXEC) == 0, "pipe");
        read = fds[0];
        write = fds[1];
    }
};

void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

void ignore_sigpipe()
{
    static const bool done = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    static_cast<void>(done);
}

// The command that starts a program, before its path: empty for a program of this system, or for
// instance `env WINEPREFIX=... wine` for a Windows program run under wine. Set by the build.
const std::vector<std::string> launcher = {LAUNCHER};

// A command run once, before the first program, for the launcher: under wine it starts wine's
// server to stay for the whole run (it ends a few seconds after the last program), where one that
// stops between two programs can refuse the next one as it shuts down.
const std::vector<std::string> launcher_setup = {LAUNCHER_SETUP};

void set_up_launcher()
{
    static const bool done = [] {
        if (launcher_setup.empty()) {
            return true;
        }
        std::vector<std::string> command = launcher_setup;
        std::vector<char*> argv = argv_of(command);
        const pid_t pid = ::fork();
        check(pid >= 0, "fork");
        if (pid == 0) {
            // Nothing that outlives this command may hold a test's pipes or terminal.
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 3; ++fd) {
                ::dup2(null, fd);
            }
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        ::waitpid(pid, nullptr, 0);
        return true;
    }();
    static_cast<void>(done);
}

// Reads what is there; false at the end of the stream.
bool drain(int& fd, std::string& into)
{
    char chunk[65536];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
        into.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        return true;
    }
    close_fd(fd);
    return false;
}

// Records how the child ended if it has; false while it runs.
bool ended(pid_t pid, int& status, int& signal)
{
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) != pid) {
        return false;
    }
    if (WIFEXITED(raw)) {
        status = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        signal = WTERMSIG(raw);
    }
    return true;
}

// Waits for the child's end until `deadline`, then kills it.
void reap(pid_t pid, clock::time_point deadline, int& status, int& signal, bool& timed_out)
{
    while (!ended(pid, status, signal)) {
        if (clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            timed_out = true;
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

int remaining_ms(clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<duration>(deadline - clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// What the terminal shows of the bytes that wine's console host drew on it. The host hides the
// cursor around each update (ESC [?25l, ESC [?25h), draws blanks at the end of a line as
// erase-to-end and a step of the cursor over them (ESC [K ESC [nC), and ends lines with CR LF,
// which the terminal's ONLCR makes CR CR LF. Every other control sequence stays, so that a check
// that meets one fails.
std::string shown_of(std::string_view drawn)
{
    constexpr std::string_view hide = "\x1b[?25l";
    constexpr std::string_view show = "\x1b[?25h";
    constexpr std::string_view erase_step = "\x1b[K\x1b[";
    std::string shown;
    shown.reserve(drawn.size());
    while (!drawn.empty()) {
        if (drawn.starts_with(hide) || drawn.starts_with(show)) {
            drawn.remove_prefix(hide.size());
            continue;
        }
        if (drawn.starts_with("\r\r\n")) {
            shown += "\r\n";
            drawn.remove_prefix(3);
            continue;
        }
        if (drawn.starts_with(erase_step)) {
            std::size_t end = erase_step.size();
            std::size_t blanks = 0;
            while (end < drawn.size() && drawn[end] >= '0' && drawn[end] <= '9') {
                blanks = blanks * 10 + static_cast<std::size_t>(drawn[end++] - '0');
            }
            if (end > erase_step.size() && end < drawn.size() && drawn[end] == 'C') {
                shown.append(blanks, ' ');
                drawn.remove_prefix(end + 1);
                continue;
            }
        }
        shown += drawn.front();
        drawn.remove_prefix(1);
    }
    return shown;
}

}  // namespace

pid_t start_program(std::string_view program, std::vector<std::string> arguments, int in, int out, int err)
{
    ignore_sigpipe();
    std::vector<std::string> command = command_line(program, std::move(arguments));
    std::vector<char*> argv = argv_of(command);
    const pid_t pid = ::fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        const int targets[] = {in, out, err};
        for (int fd = 0; fd < 3; ++fd) {
            if (targets[fd] < 0) {
                ::close(fd);
            } else if (targets[fd] != fd) {
                ::dup2(targets[fd], fd);
            } else {
                ::fcntl(fd, F_SETFD, 0);
            }
        }
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string program_path(std::string_view name)
{
    const std::string dir = name.starts_with("console-") ? PROBE_DIR : PROGRAM_DIR;
    return dir + "/" + std::string(name) + PROGRAM_SUFFIX;
}

std::vector<std::string> command_line(std::string_view program, std::vector<std::string> arguments)
{
    set_up_launcher();
    std::vector<std::string> command = launcher;
    command.push_back(program_path(program));
    command.insert(command.end(), std::make_move_iterator(arguments.begin()),
                   std::make_move_iterator(arguments.end()));
    return command;
}

bool windows_programs()
{
    return WINDOWS_PROGRAMS != 0;
}

outcome run(std::string_view program, std::string_view input, const options& how)
{
    pipe_pair in;
    pipe_pair out;
    pipe_pair err;
    int out_target = out.write;
    int full = -1;
    if (how.output == output_to::full_device) {
        full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        check(full >= 0, "open /dev/full");
        out_target = full;
    } else if (how.output == output_to::closed) {
        out_target = -1;
    }
    int in_source = in.read;
    int directory = -1;
    if (how.input == input_from::directory) {
        directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        check(directory >= 0, "open /");
        in_source = directory;
    } else if (how.input == input_from::closed) {
        in_source = -1;
    }
    const pid_t pid = start_program(program, how.arguments, in_source, out_target, err.write);
    close_fd(in.read);
    close_fd(directory);
    close_fd(out.write);
    close_fd(err.write);
    close_fd(full);
    ::fcntl(in.write, F_SETFL, O_NONBLOCK);

    outcome result;
    const auto deadline = clock::now() + how.timeout;
    std::size_t sent = 0;
    if (input.empty() || how.input != input_from::pipe) {
        close_fd(in.write);
    }
    // The program's end is the end of its output, even where its pipes stay open a while longer
    // (under wine, wine's own processes hold them): what it wrote is in them by the time it ends.
    bool exited = false;
    while ((out.read >= 0 || err.read >= 0) && clock::now() < deadline) {
        exited = exited || ended(pid, result.status, result.signal);
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        const int ready = ::poll(fds, 3, exited ? 0 : std::min(remaining_ms(deadline), 10));
        if ((ready < 0 && errno != EINTR) || (ready == 0 && exited)) {
            break;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            drain(out.read, result.out);
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            drain(err.read, result.err);
        }
        if ((fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t done = ::write(in.write, input.data() + sent, input.size() - sent);
            if (done > 0) {
                sent += static_cast<std::size_t>(done);
            }
            if ((done < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
                close_fd(in.write);
            }
        }
        if (result.out.size() + result.err.size() > output_limit) {
            break;
        }
    }
    close_fd(in.write);
    close_fd(out.read);
    close_fd(err.read);
    if (!exited) {
        reap(pid, deadline, result.status, result.signal, result.timed_out);
    }
    return result;
}

session::session(std::string_view program, std::vector<std::string> arguments)
{
    pipe_pair in;
    pipe_pair out;
    pipe_pair err;
    pid_ = start_program(program, std::move(arguments), in.read, out.write, err.write);
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    in_ = in.write;
    out_fd_ = out.read;
    err_fd_ = err.read;
}

session::~session()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    close_fd(in_);
    close_fd(out_fd_);
    close_fd(err_fd_);
}

void session::send(std::string_view bytes) const
{
    if (in_ >= 0) {
        console_exercises::write_all(in_, bytes);
    }
}

void session::close_input()
{
    close_fd(in_);
}

bool session::pump(duration limit)
{
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        drain(out_fd_, out_);
    }
    if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        drain(err_fd_, err_);
    }
    return true;
}

bool session::wait_for(std::string_view text, duration limit)
{
    const auto deadline = clock::now() + limit;
    while (out_.find(text) == std::string::npos) {
        if (clock::now() >= deadline || (out_fd_ < 0 && err_fd_ < 0)) {
            return false;
        }
        pump(duration(remaining_ms(deadline)));
    }
    return true;
}

bool session::still_running_after(duration limit)
{
    const auto deadline = clock::now() + limit;
    while (clock::now() < deadline) {
        if (!pump(duration(remaining_ms(deadline)))) {
            std::this_thread::sleep_for(1ms);
        }
    }
    if (pid_ > 0 && ended(pid_, status_, signal_)) {
        pid_ = 0;
    }
    return pid_ > 0;
}

outcome session::finish(duration limit)
{
    close_input();
    const auto deadline = clock::now() + limit;
    bool exited = false;
    while ((out_fd_ >= 0 || err_fd_ >= 0) && clock::now() < deadline) {
        exited = exited || pid_ <= 0 || ended(pid_, status_, signal_);
        // As in run(): once the program has ended, what is left to read is already there.
        if (!pump(exited ? duration(0) : std::min(duration(remaining_ms(deadline)), duration(10))) &&
            exited) {
            break;
        }
    }
    outcome result;
    if (pid_ > 0 && !exited) {
        reap(pid_, deadline, status_, signal_, result.timed_out);
    }
    pid_ = -1;
    result.status = status_;
    result.signal = signal_;
    result.out = out_;
    result.err = err_;
    return result;
}

terminal::terminal(std::string_view program, std::vector<std::string> arguments, runs_as how)
    : process_(command_line(program, std::move(arguments)),
               {.session_leader = how == runs_as::session_leader, .limits = nullptr, .dir = {}}),
      group_(process_.group())
{
}

terminal::~terminal() = default;

void terminal::await_console_host()
{
    if (!windows_programs() || host_ready_) {
        return;
    }
    host_ready_ = true;
    // The console host is one more process to start on a busy machine: its raw mode is the event
    // waited for, with a bound only against a host that never comes.
    const auto deadline = clock::now() + 60s;
    while (!host_raw() && clock::now() < deadline && !process_.ended(end_)) {
        pump(1ms);
    }
}

bool terminal::host_raw()
{
    host_was_raw_ = host_was_raw_ || (settings().c_lflag & (ICANON | ECHO)) == 0;
    return host_was_raw_;
}

void terminal::type(std::string_view keys)
{
    await_console_host();
    // Enter sends CR, which the terminal's line discipline hands on as LF (ICRNL), so that a test
    // may type either. wine's console host turns ICRNL off and takes CR alone as Enter.
    std::string sent(keys);
    if (windows_programs()) {
        std::replace(sent.begin(), sent.end(), '\n', '\r');
    }
    process_.type(sent);
}

bool terminal::pump(duration limit)
{
    if (!process_.read(drawn_, limit)) {
        return false;
    }
    screen_ = windows_programs() ? shown_of(drawn_) : drawn_;
    return true;
}

bool terminal::wait_for(std::string_view text, duration limit)
{
    const auto deadline = clock::now() + limit;
    while (screen_.find(text) == std::string::npos) {
        if (clock::now() >= deadline) {
            return false;
        }
        pump(duration(remaining_ms(deadline)));
    }
    return true;
}

bool terminal::wait_until(const std::function<bool()>& done, duration limit)
{
    const auto deadline = clock::now() + limit;
    while (!done()) {
        if (clock::now() >= deadline) {
            return false;
        }
        pump(std::min(duration(remaining_ms(deadline)), duration(5)));
    }
    return true;
}

bool terminal::still_running_after(duration limit)
{
    const auto deadline = clock::now() + limit;
    while (clock::now() < deadline) {
        pump(duration(remaining_ms(deadline)));
    }
    return !process_.ended(end_);
}

void terminal::send_signal(int signal) const
{
    if (process_.pid() > 0) {
        ::kill(process_.pid(), signal);
    }
}

bool terminal::stops_within(duration limit)
{
    return process_.stops_within(limit, end_);
}

struct termios terminal::settings() const
{
    return process_.settings();
}

outcome terminal::finish(duration limit)
{
    const auto deadline = clock::now() + limit;
    outcome result;
    while (!process_.ended(end_)) {
        if (clock::now() >= deadline) {
            process_.kill_all();
            result.timed_out = true;
            break;
        }
        pump(10ms);
    }
    // What the program started in its process group may outlive it: under wine the console host,
    // for a second or two. It puts the terminal's settings back when the program's console closes,
    // after it has drawn the last of the program's output; then it has done all a test looks at.
    while (!result.timed_out && ::kill(-group_, 0) == 0 &&
           !(windows_programs() && host_raw() && same_settings(settings(), settings_before()))) {
        if (clock::now() >= deadline) {
            ::kill(-group_, SIGKILL);
            result.timed_out = true;
            break;
        }
        pump(10ms);
    }
    while (pump(20ms)) {
    }
    result.status = end_.status;
    result.signal = end_.signal;
    result.out = screen_;
    return result;
}

}  // namespace support
