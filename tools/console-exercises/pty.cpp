#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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

pty_run::pty_run(const std::vector<std::string>& command, const sandbox::limits& limits)
    : dir_(sandbox::make_folder()), limits_(limits), deadline_(clock::now() + limits.wall)
{
    std::signal(SIGPIPE, SIG_IGN);
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(master_ >= 0, "posix_openpt");
    check(::grantpt(master_) == 0 && ::unlockpt(master_) == 0, "grantpt");
    const std::string slave_name = ::ptsname(master_);
    slave_ = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(slave_ >= 0, "open pseudo-terminal");
    // A console of 80 columns by 24 lines.
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    ::ioctl(slave_, TIOCSWINSZ, &size);

    // Contained, the program's own file is bound into the run's view under its own name.
    std::vector<std::string> inside = command;
    std::vector<sandbox::binding> files;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const std::string word = std::filesystem::absolute(inside[i]).string();
        if ((i == 0 || inside[i].starts_with('/')) && !word.starts_with("/usr/") &&
            std::filesystem::is_regular_file(word)) {
            const std::string at =
                "/run/program/" + std::to_string(i) + "/" + inside[i].substr(inside[i].find_last_of('/') + 1);
            files.push_back({word, at});
            inside[i] = at;
        }
    }
    contained_ = sandbox::can_contain();
    const bool contained = contained_;
    std::vector<std::string> words = contained ? sandbox::contain(inside, limits_, files) : command;
    const std::vector<char*> argv = argv_of(words);
    pid_ = ::fork();
    check(pid_ >= 0, "fork");
    if (pid_ == 0) {
        ::setsid();
        const int tty = ::open(slave_name.c_str(), O_RDWR);
        if (tty < 0) {
            _exit(126);
        }
        ::ioctl(tty, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(tty, fd);
        }
        sandbox::enter(limits_, dir_, contained, argv.data());
        ::execv(argv[0], argv.data());
        const char message[] = "cannot start the program\n";
        [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
        _exit(127);
    }
}

pty_run::~pty_run()
{
    stop();
    sandbox::end(-1, dir_);
    ::close(master_);
    ::close(slave_);
}

void pty_run::stop()
{
    if (pid_ > 0) {
        sandbox::end(pid_, "");
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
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
    pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got <= 0) {
        return false;
    }
    drawn_.append(chunk, static_cast<std::size_t>(got));
    if (drawn_.size() > static_cast<std::size_t>(limits_.output_bytes)) {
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
    while (!keys.empty()) {
        const ssize_t done = ::write(master_, keys.data(), keys.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        keys.remove_prefix(static_cast<std::size_t>(done));
    }
}

bool pty_run::running()
{
    if (pid_ <= 0) {
        return false;
    }
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) {
        return true;
    }
    const sandbox::exit_of ended = sandbox::how_it_ended(raw, contained_);
    end_.status = ended.status;
    end_.signal = ended.signal;
    // What it started may still run: the whole group ends with it.
    sandbox::end(pid_, "");
    pid_ = -1;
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
    struct termios now {};
    ::tcgetattr(slave_, &now);
    return (now.c_lflag & ICANON) != 0;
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
