// The limits on a learner's program: each way a program can go wrong is ended, and nothing of it
// is left running.
#include "sandbox.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

struct result {
    std::string out;
    int status = -1;
    int signal = 0;
    bool timed_out = false;
    bool too_much_output = false;
    bool nothing_left = false;
    std::chrono::milliseconds took{};
};

// Runs `argv` with its output through a pipe, the way a runner of the checker does: read within the
// wall time and up to the output limit, then end the run.
result run(const std::vector<std::string>& argv, const sandbox::limits& limit = {})
{
    const std::string dir = sandbox::make_folder();
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    const auto start = clock_type::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        sandbox::enter(limit, dir);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    result r;
    // Until the program ends (not until the pipe does: a child it left behind may hold it open),
    // the wall time passes or the output is too much.
    const auto deadline = start + limit.wall;
    bool ended = false;
    while (!ended) {
        siginfo_t info{};
        ended = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid;
        if (!ended && clock_type::now() >= deadline) {
            r.timed_out = true;
            break;
        }
        pollfd wait{out[0], POLLIN, 0};
        while (poll(&wait, 1, ended ? 0 : 20) > 0 && !r.too_much_output) {
            char buffer[4096];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            r.out.append(buffer, static_cast<std::size_t>(got));
            r.too_much_output = r.out.size() > static_cast<std::size_t>(limit.output_bytes);
        }
        if (r.too_much_output)
            break;
    }
    r.nothing_left = sandbox::end(pid, dir);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.took = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start);
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "the working folder is left: " << dir;
    return r;
}

std::vector<std::string> misbehave(const char* how)
{
    return {MISBEHAVE, how};
}

sandbox::limits short_limits()
{
    sandbox::limits limit;
    limit.wall = 1500ms;
    limit.cpu_seconds = 1;
    limit.output_bytes = 64L << 10;
    return limit;
}

TEST(Sandbox, EachWayOfGoingWrongIsEndedAndNothingIsLeft)
{
    struct wrong {
        const char* how;
        bool timed_out;
        bool too_much_output;
        int signal;
    };
    const wrong table[] = {
        {"fork-bomb", true, false, SIGKILL}, {"print", false, true, SIGKILL}, {"hang", true, false, SIGKILL},
        {"crash", false, false, SIGABRT},    {"background", false, false, 0}, {"file", false, false, SIGXFSZ},
    };
    for (const wrong& w : table) {
        SCOPED_TRACE(w.how);
        const result r = run(misbehave(w.how), short_limits());
        EXPECT_TRUE(r.nothing_left);
        EXPECT_EQ(r.timed_out, w.timed_out);
        EXPECT_EQ(r.too_much_output, w.too_much_output);
        EXPECT_EQ(r.signal, w.signal);
        EXPECT_LT(r.took, 5s);
    }
}

TEST(Sandbox, ABackgroundChildThatLeftTheSessionIsEndedToo)
{
    // The program has ended by itself; its grandchildren in a session of their own are still
    // there until the end of the run.
    const result r = run(misbehave("background"), short_limits());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "done\n");
    EXPECT_TRUE(r.nothing_left);
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run under root has a user of its own to find them by";
}

TEST(Sandbox, EndingNoRunKillsNothing)
{
    // A runner that never started its program has no group: kill(-1) would reach every process
    // the checker may signal.
    const pid_t bystander = fork();
    if (bystander == 0) {
        pause();
        _exit(0);
    }
    EXPECT_TRUE(sandbox::end(-1, ""));
    EXPECT_TRUE(sandbox::end(0, ""));
    usleep(50000);
    int status = 0;
    EXPECT_EQ(waitpid(bystander, &status, WNOHANG), 0) << "a process outside the run was ended";
    kill(bystander, SIGKILL);
    waitpid(bystander, &status, 0);
}

TEST(Sandbox, ProcessorTimeIsLimited)
{
    sandbox::limits limit = short_limits();
    limit.wall = 10s;
    const result r = run(misbehave("spin"), limit);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, SIGXCPU);
    EXPECT_LT(r.took, 4s);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(Sandbox, MemoryIsLimited)
{
    sandbox::limits limit = short_limits();
    limit.memory_bytes = 128L << 20;
    const result r = run(misbehave("memory"), limit);
    EXPECT_EQ(r.status, 3) << "malloc fails at the limit";
    EXPECT_TRUE(r.nothing_left);
}
#endif

TEST(Sandbox, AProgramCompiledIntoAFolderOfItsOwnCanBeStarted)
{
    // As a learner's source compiled into a new folder: the run's own user must reach it.
    const std::string build = sandbox::make_folder();
    const std::string program = build + "/echo";
    std::filesystem::copy_file("/bin/echo", program);
    const result r = run({program, "started"}, short_limits());
    std::filesystem::remove_all(build);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "started\n");
}

TEST(Sandbox, TheProgramStartsInAnEmptyFolderOfItsOwnWithOnlyTheStandardDescriptors)
{
    // A descriptor of the checker's, not marked close-on-exec, is not passed on.
    const int leak = open("/dev/null", O_RDONLY);
    ASSERT_GE(leak, 3);
    const result r = run({"/bin/sh", "-c", "ls -A; ls /proc/self/fd; id -u; pwd"}, short_limits());
    close(leak);
    EXPECT_EQ(r.status, 0) << r.out;
    // ls lists the folder's entries (none), then the descriptors 0, 1, 2 and its own for the listing.
    EXPECT_EQ(r.out.substr(0, 8), "0\n1\n2\n3\n") << r.out;
    EXPECT_EQ(r.out.find("\n4\n"), std::string::npos) << r.out;
    if (geteuid() == 0) {
        EXPECT_EQ(r.out.find("\n0\n/"), std::string::npos) << "runs as root: " << r.out;
    }
    EXPECT_NE(r.out.find("/console-exercises-"), std::string::npos) << r.out;
}

}  // namespace
