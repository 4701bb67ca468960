// The console library on POSIX systems: standard input and output through read(2) and write(2),
// the key wait through the terminal's non-canonical mode.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform.hpp"

namespace console::platform {

std::ptrdiff_t read_input(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

namespace {

bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

bool write_output(const char* data, std::size_t size)
{
    return write_all(STDOUT_FILENO, data, size);
}

void write_error(const char* data, std::size_t size)
{
    const int saved = errno;
    write_all(STDERR_FILENO, data, size);
    errno = saved;
}

const char* last_error()
{
    return std::strerror(errno);
}

const char* program_name()
{
#if defined(__GLIBC__) || (defined(__linux__) && !defined(__ANDROID__))
    // The C libraries of Linux, glibc and musl, which lack getprogname().
    return program_invocation_short_name;
#else
    // The BSDs, macOS, Android, Solaris.
    return ::getprogname();
#endif
}

namespace {

// What isatty(3) said for each of the three standard streams, asked once.
enum class known { not_yet, no, yes };
known terminal[3] = {known::not_yet, known::not_yet, known::not_yet};

}  // namespace

bool is_terminal(stream which)
{
    const auto fd = static_cast<int>(which);
    if (terminal[fd] == known::not_yet) {
        const int saved = errno;
        terminal[fd] = ::isatty(fd) == 1 ? known::yes : known::no;
        errno = saved;
    }
    return terminal[fd] == known::yes;
}

bool typed_ahead()
{
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0;
}

void discard_typeahead()
{
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void restore_terminal()
{
    // Nothing to do: only the key wait changes the terminal, and it puts it back itself.
}

namespace {

// The settings to put back, for the signal handlers as well as for the normal way out, and those
// of the key wait, to take up again after a stop.
struct termios saved_settings;
struct termios raw_settings;

// The signals that end a program by default and can reach it during the key wait. SIGINT is among
// them for a kill(1) from outside: Ctrl-C itself is read as a key.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
struct sigaction previous_actions[std::size(ending_signals)];
struct sigaction previous_stop_action;
struct sigaction stopping;

void restore_and_die(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// SIGTSTP, from Ctrl-Z or from outside: the terminal gets its settings back while the program is
// stopped, and the key wait's when it is continued, as a full-screen program does.
void restore_and_stop(int /*signal*/)
{
    const int saved_errno = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);  // stopped here until SIGCONT
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &stopping, nullptr);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    errno = saved_errno;
}

bool read_byte(unsigned char& byte)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) {
            return true;
        }
        if (got == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Whether another byte arrives within a moment: the rest of an escape sequence comes at once.
bool more_follows()
{
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 50) == 1;
}

// Consumes the bytes of one key: a single byte, a UTF-8 character, or an escape sequence.
void consume_key()
{
    unsigned char byte = 0;
    if (!read_byte(byte)) {
        return;
    }
    if (byte >= 0xC0) {
        const int rest = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        for (int i = 0; i < rest && more_follows() && read_byte(byte); ++i) {
        }
        return;
    }
    if (byte != 0x1B || !more_follows() || !read_byte(byte)) {
        return;
    }
    if (byte == 'O') {
        if (more_follows()) {
            read_byte(byte);
        }
        return;
    }
    if (byte != '[') {
        return;  // Alt with a key
    }
    // A control sequence: parameter bytes up to a final byte from '@' to '~'.
    while (more_follows() && read_byte(byte) && (byte < 0x40 || byte > 0x7E)) {
    }
}

}  // namespace

void read_key()
{
    if (::tcgetattr(STDIN_FILENO, &saved_settings) != 0) {
        return;
    }
    struct termios& raw = raw_settings;
    raw = saved_settings;
    // One key at once (no ICANON), not shown (no ECHO), no Ctrl-V or Ctrl-O of their own (no
    // IEXTEN); Ctrl-S and Ctrl-Q are keys too (no IXON), and Enter is CR, not a line break (no
    // ICRNL). ISIG stays for the suspend character alone: Ctrl-Z stops the program here as at a
    // line read, while Ctrl-C and Ctrl-\ are keys like any other.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VINTR] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    // One handler at a time, so that none of them meets the settings half changed.
    struct sigaction restoring = {};
    restoring.sa_handler = restore_and_die;
    sigemptyset(&restoring.sa_mask);
    for (const int signal : ending_signals) {
        sigaddset(&restoring.sa_mask, signal);
    }
    sigaddset(&restoring.sa_mask, SIGTSTP);
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        ::sigaction(ending_signals[i], nullptr, &previous_actions[i]);
        // One the program was started with ignored (nohup, a background job) stays ignored.
        if (previous_actions[i].sa_handler != SIG_IGN) {
            ::sigaction(ending_signals[i], &restoring, nullptr);
        }
    }
    stopping = restoring;
    stopping.sa_handler = restore_and_stop;
    // A program started with SIGTSTP ignored (by a shell without job control) is not stopped.
    ::sigaction(SIGTSTP, nullptr, &previous_stop_action);
    const bool may_stop = previous_stop_action.sa_handler != SIG_IGN;
    if (may_stop) {
        ::sigaction(SIGTSTP, &stopping, nullptr);
    }

    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        consume_key();
    }

    // A stop that comes from here on waits until the settings are back and the handlers gone.
    sigset_t blocked;
    ::sigprocmask(SIG_BLOCK, &restoring.sa_mask, &blocked);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    if (may_stop) {
        ::sigaction(SIGTSTP, &previous_stop_action, nullptr);
    }
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        ::sigaction(ending_signals[i], &previous_actions[i], nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
}

}  // namespace console::platform
