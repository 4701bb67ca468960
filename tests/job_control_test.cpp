// Ctrl-Z typed on the terminal, as a shell's job: the key wait stops the program as a line read
// does, with the terminal's settings given back while it is stopped.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace std::chrono_literals;

// A shell in miniature on a new pseudo-terminal: it starts the program as the foreground job and
// writes what becomes of it onto the terminal: "[stopped, canonical]" (or "raw") when it stops,
// then it continues it in the foreground; "[exit N]" when it ends.
class job {
public:
    explicit job(const std::vector<std::string>& operations)
    {
        std::vector<std::string> words = support::command_line("console-probe", operations);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        shell_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (shell_ == 0) {
            run_shell(argv);
        }
    }

    ~job()
    {
        if (shell_ > 0) {
            ::kill(shell_, SIGKILL);
            ::waitpid(shell_, nullptr, 0);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }

    job(const job&) = delete;
    job& operator=(const job&) = delete;

    // Reads the terminal until it shows `text`, for at most `limit`.
    bool shows(const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (screen_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wanted{master_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char chunk[512];
            const ssize_t got = ::read(master_, chunk, sizeof chunk);
            if (got <= 0) {
                return false;
            }
            screen_.append(chunk, static_cast<std::size_t>(got));
        }
        return true;
    }

    // Waits until the program has taken the terminal out of canonical mode for its key wait.
    bool raw_within(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        termios settings{};
        while (::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    const std::string& screen() const { return screen_; }

private:
    [[noreturn]] static void run_shell(std::vector<char*>& argv)
    {
        ::signal(SIGTTOU, SIG_IGN);
        const pid_t program = ::fork();
        if (program == 0) {
            ::setpgid(0, 0);
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
            ::signal(SIGTTOU, SIG_DFL);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::setpgid(program, program);
        ::tcsetpgrp(STDIN_FILENO, program);
        for (;;) {
            int raw = 0;
            if (::waitpid(program, &raw, WUNTRACED) < 0) {
                ::_exit(2);
            }
            if (WIFSTOPPED(raw)) {
                termios settings{};
                ::tcgetattr(STDIN_FILENO, &settings);
                const std::string note =
                    (settings.c_lflag & ICANON) != 0 ? "\n[stopped, canonical]\n" : "\n[stopped, raw]\n";
                (void)!::write(STDOUT_FILENO, note.data(), note.size());
                ::tcsetpgrp(STDIN_FILENO, program);
                ::kill(-program, SIGCONT);
                continue;
            }
            const std::string note =
                "\n[exit " + std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw)) + "]\n";
            (void)!::write(STDOUT_FILENO, note.data(), note.size());
            ::_exit(0);
        }
    }

    pid_t shell_ = -1;
    int master_ = -1;
    std::string screen_;
};

bool runs_natively()
{
    return support::command_line("console-probe").size() == 1;
}

// At a line read the terminal's own line discipline stops the job; at the key wait the library
// lets it do the same, and the wait goes on once the job is continued.
TEST(JobControl, CtrlZStopsTheProgramAtTheKeyWaitAsAtALineRead)
{
    if (!runs_natively()) {
        GTEST_SKIP() << "the program runs under a launcher, which takes the stop itself";
    }
    job j({"pwaiting", "k", "pdone"});
    ASSERT_TRUE(j.shows("waiting")) << j.screen();
    ASSERT_TRUE(j.raw_within(5s)) << "no key wait";
    j.type("\x1a");
    ASSERT_TRUE(j.shows("[stopped, canonical]")) << j.screen();
    ASSERT_TRUE(j.raw_within(5s)) << "the key wait did not go on after the stop";
    EXPECT_EQ(j.screen().find("done"), std::string::npos) << "Ctrl-Z was taken as the key";
    j.type("x");
    EXPECT_TRUE(j.shows("[exit 0]")) << j.screen();
    EXPECT_NE(j.screen().find("done"), std::string::npos) << j.screen();
}

TEST(JobControl, CtrlZStopsTheProgramAtALineRead)
{
    if (!runs_natively()) {
        GTEST_SKIP() << "the program runs under a launcher, which takes the stop itself";
    }
    job j({"pName: ", "l10"});
    ASSERT_TRUE(j.shows("Name: ")) << j.screen();
    j.type("\x1a");
    ASSERT_TRUE(j.shows("[stopped, canonical]")) << j.screen();
    j.type("Ali\n");
    EXPECT_TRUE(j.shows("[exit 0]")) << j.screen();
    EXPECT_NE(j.screen().find("stored Ali"), std::string::npos) << j.screen();
}

}  // namespace
