// One run of a learner's program through pipes: see pipe_run.hpp.
#include "pipe_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "pty.hpp"

namespace console_exercises {

// Feeds the input and collects the output in one poll loop, so neither side can block the other on
// a full pipe. The exit status is not looked at: a program that crashed still gives its output,
// provided it ended in time.
std::optional<std::string> piped_output(const std::vector<std::string>& command, const std::string& input,
                                        const sandbox::limits& limits, std::string* error_output)
{
    using clock = std::chrono::steady_clock;
    // Holds for the whole process. Without it, writing to a program that has already ended would
    // kill this command instead of making write fail.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return std::nullopt;
    }
    int err[2] = {-1, -1};
    if (error_output != nullptr && ::pipe2(err, O_CLOEXEC) != 0) {
        // Without its pipe, standard error falls back to /dev/null and the run goes on.
        err[0] = err[1] = -1;
    }
    const std::string dir = sandbox::make_folder();
    // As on the terminal: contained where runs can be, under the limits all the same.
    const bool contained = sandbox::can_contain();
    std::vector<std::string> words = contained ? sandbox::contain_program(command, limits) : command;
    // These point into words, which must stay unchanged until the exec. Both are built before the
    // fork, as allocating in the child of a threaded process is not safe.
    const std::vector<char*> argv = argv_of(words);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1] >= 0 ? err[1] : null, 2);
        sandbox::enter(limits, dir, contained, argv.data());
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop the program's ends: while it held out[1] itself, reading would never
    // reach the end of the output.
    for (const int fd : {in[0], out[1], null, err[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int from_errors = err[0];
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    const auto deadline = clock::now() + limits.wall;
    std::string written;
    std::size_t sent = 0;
    // A failed fork skips both loops and leaves finished false, so the result is none.
    bool ended = pid < 0;
    int to_program = in[1];
    // Closing at once lets a program that reads anyway see the end of its input.
    if (input.empty()) {
        ::close(to_program);
        to_program = -1;
    }
    while (!ended && clock::now() < deadline &&
           written.size() <= static_cast<std::size_t>(limits.output_bytes)) {
        // A descriptor of -1 is left out of the poll.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {to_program, POLLOUT, 0}, {from_errors, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        // The added millisecond makes up for rounding down: with 0.4 ms left the wait is 1, not a
        // busy loop at 0.
        if (::poll(fds, 3, static_cast<int>(left.count()) + 1) < 0) {
            continue;
        }
        if (from_errors >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char chunk[4096];
            const ssize_t got = ::read(from_errors, chunk, sizeof chunk);
            if (got <= 0) {
                ::close(from_errors);
                from_errors = -1;
            } else if (error_output->size() <= static_cast<std::size_t>(limits.output_bytes)) {
                error_output->append(chunk, static_cast<std::size_t>(got));
            }
        }
        if ((fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = ::write(to_program, input.data() + sent, input.size() - sent);
            // A write may take only part: of 100000 bytes perhaps 65536, and the rest waits for
            // the next round.
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n < 0 || sent == input.size()) {
                ::close(to_program);  // all of it, or the program stopped reading
                to_program = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char chunk[4096];
            const ssize_t got = ::read(out[0], chunk, sizeof chunk);
            if (got <= 0) {
                ended = true;
            } else {
                written.append(chunk, static_cast<std::size_t>(got));
            }
        }
    }
    if (to_program >= 0) {
        ::close(to_program);
    }
    ::close(out[0]);
    // Non-blocking, because a process the program started may still hold this pipe open, and a
    // plain read would then wait for it.
    if (from_errors >= 0) {
        // What it wrote there before its output closed; not what comes after.
        ::fcntl(from_errors, F_SETFL, O_NONBLOCK);
        char chunk[4096];
        for (ssize_t got = 0; (got = ::read(from_errors, chunk, sizeof chunk)) > 0 &&
                              error_output->size() <= static_cast<std::size_t>(limits.output_bytes);) {
            error_output->append(chunk, static_cast<std::size_t>(got));
        }
        ::close(from_errors);
    }
    // Its output closed, it may still run: it has until the deadline to end.
    int raw = 0;
    bool finished = false;
    while (ended && pid > 0 && !finished && clock::now() < deadline) {
        finished = ::waitpid(pid, &raw, WNOHANG) == pid;
        if (!finished) {
            ::usleep(2000);
        }
    }
    sandbox::end(pid > 0 ? pid : -1, dir);
    if (pid > 0 && !finished) {
        ::waitpid(pid, &raw, 0);
    }
    // Covers a failed fork, a passed deadline and too much output: in each the text may be cut
    // short, so none is returned.
    if (!finished) {
        return std::nullopt;
    }
    return written;
}

}  // namespace console_exercises
