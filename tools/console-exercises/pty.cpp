// The terminal layer: see pty.hpp.
#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace console_exercises {
namespace {

using clock = std::chrono::steady_clock;

void check(bool ok, const char* what)
{
    if (!ok) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

int remaining_ms(clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<duration>(deadline - clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// A contained program's status comes through bubblewrap, which reports a signal as 128 and its
// number.
void record(int raw, bool contained, exit_state& state)
{
    const sandbox::exit_of ended = sandbox::how_it_ended(raw, contained);
    state.status = ended.status;
    state.signal = ended.signal;
}

// In the child, between fork and exec: only calls that are safe there in a threaded process.
[[noreturn]] void become(int slave, int error, const terminal_options& how, bool contained, char* const* argv)
{
    if (how.session_leader) {
        if (::login_tty(slave) != 0) {
            _exit(126);
        }
    } else {
        ::setpgid(0, 0);
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(slave, fd);
        }
        ::close(slave);
    }
    if (error >= 0 && ::dup2(error, STDERR_FILENO) < 0) {
        _exit(126);
    }
    if (how.limits != nullptr) {
        sandbox::enter(*how.limits, how.dir, contained, argv);
    }
    ::execv(argv[0], argv);
    const char message[] = "cannot start the program\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
    _exit(127);
}

}  // namespace

std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

terminal_process::terminal_process(const std::vector<std::string>& command, const terminal_options& how)
{
    static const bool pipes_ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    static_cast<void>(pipes_ignored);
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    check(::openpty(&master_, &slave_, nullptr, nullptr, &size) == 0, "openpty");
    // Another thread's program must not inherit this terminal (the sandbox closes what it may
    // still get between its fork and its exec).
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave_, &before_);
    int error_pipe[2] = {-1, -1};
    if (how.error_apart) {
        if (::pipe2(error_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            const int error = errno;
            ::close(master_);
            ::close(slave_);
            errno = error;
            check(false, "pipe");
        }
        // The program's end blocks as standard error does elsewhere.
        ::fcntl(error_pipe[1], F_SETFL, 0);
        error_ = error_pipe[0];
    }

    contained_ = how.limits != nullptr && how.contain && sandbox::can_contain();
    std::vector<std::string> words = contained_ ? sandbox::contain_program(command, *how.limits) : command;
    const std::vector<char*> argv = argv_of(words);
    pid_ = ::fork();
    if (pid_ < 0) {
        const int error = errno;
        for (const int fd : {master_, slave_, error_pipe[0], error_pipe[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        errno = error;
        check(false, "fork");
    }
    if (pid_ == 0) {
        ::close(master_);
        become(slave_, error_pipe[1], how, contained_, argv.data());
    }
    if (error_pipe[1] >= 0) {
        ::close(error_pipe[1]);
    }
    group_ = pid_;
}

terminal_process::~terminal_process()
{
    kill_all();
    hang_up();
    ::close(slave_);
    if (error_ >= 0) {
        ::close(error_);
    }
}

bool terminal_process::read(std::string& into, duration limit) const
{
    // After hang_up() the descriptor is -1, which poll() leaves alone: nothing comes.
    pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got <= 0) {
        return false;
    }
    into.append(chunk, static_cast<std::size_t>(got));
    return true;
}

bool terminal_process::read_error(std::string& into) const
{
    bool came = false;
    char chunk[4096];
    for (ssize_t got = 0; error_ >= 0 && (got = ::read(error_, chunk, sizeof chunk)) > 0;) {
        into.append(chunk, static_cast<std::size_t>(got));
        came = true;
    }
    return came;
}

void write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
}

void terminal_process::type(std::string_view keys) const
{
    write_all(master_, keys);
}

bool terminal_process::ended(exit_state& state)
{
    if (pid_ <= 0) {
        return true;
    }
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) {
        return false;
    }
    record(raw, contained_, state);
    pid_ = -1;
    return true;
}

bool terminal_process::stops_within(duration limit, exit_state& state)
{
    const auto deadline = clock::now() + limit;
    std::string ignored;
    while (pid_ > 0 && clock::now() < deadline) {
        int raw = 0;
        if (::waitpid(pid_, &raw, WUNTRACED | WNOHANG) == pid_) {
            if (WIFSTOPPED(raw)) {
                return true;
            }
            record(raw, contained_, state);
            pid_ = -1;
            return false;
        }
        // What it writes meanwhile is not looked at; the wait is for the stop.
        read(ignored, 1ms);
    }
    return false;
}

void terminal_process::kill_all()
{
    // Until the program is reaped its process group's number cannot go to another. The program
    // itself too: right after the fork it may not have made its group yet.
    if (pid_ > 0) {
        ::kill(-group_, SIGKILL);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

struct termios terminal_process::settings() const
{
    struct termios now {};
    ::tcgetattr(slave_, &now);
    return now;
}

std::size_t terminal_process::unread_input() const
{
    int queued = 0;
    if (::ioctl(slave_, TIOCINQ, &queued) != 0 || queued < 0) {
        return 0;
    }
    return static_cast<std::size_t>(queued);
}

void terminal_process::hang_up()
{
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

bool same_settings(const struct termios& a, const struct termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

pty_run::pty_run(const std::vector<std::string>& command, const sandbox::limits& limits,
                 clock::time_point deadline, bool error_apart)
    : dir_(sandbox::make_folder()),
      limits_(limits),
      process_(command, {.session_leader = true,
                         .limits = &limits_,
                         .dir = dir_,
                         .contain = true,
                         .error_apart = error_apart}),
      pid_(process_.pid()),
      deadline_(deadline == clock::time_point{} ? clock::now() + limits.wall : deadline)
{
}

pty_run::~pty_run()
{
    stop();
    sandbox::end(-1, dir_);
}

void pty_run::stop()
{
    if (pid_ > 0) {
        sandbox::end(pid_, "");
        process_.kill_all();
        pid_ = -1;
    }
}

std::string pty_run::screen() const
{
    std::string out;
    out.reserve(drawn_.size());
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        if (!(drawn_[i] == '\r' && i + 1 < drawn_.size() && drawn_[i + 1] == '\n')) {
            out += drawn_[i];
        }
    }
    return out;
}

bool pty_run::pump(duration limit)
{
    // Standard error first: a program blocked on a full pipe of it writes nothing on the screen.
    const bool error_came = process_.read_error(error_);
    if (!process_.read(drawn_, limit) && !error_came) {
        return false;
    }
    if (drawn_.size() + error_.size() > static_cast<std::size_t>(limits_.output_bytes)) {
        end_.too_much_output = true;
        stop();
    }
    return true;
}

void pty_run::settle(duration quiet)
{
    while (pump(quiet)) {
    }
}

pid_t pty_run::program() const
{
    if (program_ <= 0 || ::access(("/proc/" + std::to_string(program_)).c_str(), F_OK) != 0) {
        program_ = pid_ > 0 ? sandbox::program_of(pid_) : -1;
    }
    return program_;
}

long pty_run::switches() const
{
    std::ifstream in("/proc/" + std::to_string(program()) + "/status");
    const std::string label = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(label)) {
            return std::strtol(line.c_str() + label.size(), nullptr, 10);
        }
    }
    return -1;
}

void pty_run::type(std::string_view keys)
{
    typed_at_ = pid_ > 0 ? switches() : -1;
    process_.type(keys);
}

bool pty_run::running()
{
    if (pid_ <= 0) {
        return false;
    }
    exit_state state;
    if (!process_.ended(state)) {
        return true;
    }
    end_.status = state.status;
    end_.signal = state.signal;
    // What it started may still run: the whole group ends with it.
    sandbox::end(pid_, "");
    pid_ = -1;
    // A program that ended by itself is judged on what it left: keys it never read, and the
    // terminal's settings.
    end_.unread = process_.unread_input();
    end_.settings_changed = !same_settings(process_.settings(), process_.settings_before());
    return false;
}

bool pty_run::waits_for_input()
{
    return in_read() && (typed_at_ < 0 || switches() != typed_at_);
}

bool pty_run::in_read() const
{
    if (pid_ <= 0) {
        return false;
    }
    // The system call it is blocked in, and its first argument: read(0, ...). A program run under
    // an emulator (qemu-user, for a cross build's programs) is blocked in the host's read: the
    // numbers of read on x86-64 (0) and ARM64 (63) are taken too, where the other system never
    // blocks (io_setup, uname), with the process asleep.
    const pid_t program = this->program();
    if (program <= 0) {
        return false;
    }
    std::ifstream in("/proc/" + std::to_string(program) + "/syscall");
    long number = -1;
    std::string fd;
    in >> number >> fd;
    if (!in || fd != "0x0") {
        return false;
    }
    if (number == SYS_read) {
        return true;
    }
    if (number != 0 && number != 63) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
    std::string all;
    std::getline(stat, all);
    const std::size_t after_name = all.rfind(')');
    return after_name != std::string::npos && all.compare(after_name, 3, ") S") == 0;
}

bool pty_run::canonical() const
{
    return (process_.settings().c_lflag & ICANON) != 0;
}

bool pty_run::echoes() const
{
    return (process_.settings().c_lflag & ECHO) != 0;
}

bool pty_run::past_limit() const
{
    return clock::now() >= deadline_;
}

ending pty_run::finish(duration waiting_limit)
{
    auto waiting_since = clock::now();
    while (running()) {
        if (past_limit()) {
            end_.timed_out = true;
            stop();
            break;
        }
        // Output, or work that is not a wait for input, starts the waiting time anew.
        if (pump(std::min(duration(remaining_ms(deadline_)), duration(10))) || !in_read()) {
            waiting_since = clock::now();
        } else if (clock::now() - waiting_since >= waiting_limit) {
            end_.still_waiting = true;
            stop();
            break;
        }
    }
    settle(20ms);
    return end_;
}

}  // namespace console_exercises
