// The limits on a learner's program: each way a program can go wrong is ended, and nothing of it
// is left running.
#include "sandbox.hpp"

#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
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
    std::chrono::microseconds cpu{};  // the processor time of the run's leader and what it waited for
};

// A run under way: its leader, the pipe of its output, its working folder.
struct started {
    pid_t pid = -1;
    bool contained = false;
    int out = -1;
    std::string dir;
    clock_type::time_point start;
    sandbox::limits limit;
};

// Starts `argv` with its output through a pipe, the way a runner of the checker does; contained
// (through sandbox::contain(), `argv[0]` bound into the view at its own path) when asked.
started start(const std::vector<std::string>& argv, const sandbox::limits& limit, bool contained = false)
{
    started s{-1, contained, -1, sandbox::make_folder(), clock_type::now(), limit};
    std::vector<std::string> words = argv;
    if (contained && argv[0].starts_with("/usr/"))
        words = sandbox::contain(argv, limit, {});
    else if (contained)
        words = sandbox::contain(argv, limit, {{argv[0], argv[0]}});
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    s.pid = fork();
    if (s.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        sandbox::enter(limit, s.dir, contained);
        std::vector<char*> args;
        args.reserve(words.size() + 1);
        for (const std::string& arg : words)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    s.out = out[0];
    return s;
}

// Reads what the run writes until it ends (not until the pipe does: a child it left behind may
// hold it open), the wall time passes, the output is too much or, when `until` is given, that
// text has come; then, unless it was only waited for, ends the run.
result finish(started& s, const std::string& until = "")
{
    result r;
    const auto deadline = s.start + s.limit.wall;
    bool ended = false;
    while (!ended) {
        siginfo_t info{};
        ended = waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == s.pid;
        if (!ended && clock_type::now() >= deadline) {
            r.timed_out = true;
            break;
        }
        pollfd wait{s.out, POLLIN, 0};
        while (poll(&wait, 1, ended ? 0 : 20) > 0 && !r.too_much_output) {
            char buffer[4096];
            const ssize_t got = read(s.out, buffer, sizeof buffer);
            if (got <= 0)
                break;
            r.out.append(buffer, static_cast<std::size_t>(got));
            r.too_much_output = r.out.size() > static_cast<std::size_t>(s.limit.output_bytes);
        }
        if (!until.empty() && r.out.find(until) != std::string::npos)
            return r;
        if (r.too_much_output)
            break;
    }
    r.nothing_left = sandbox::end(s.pid, s.dir);
    close(s.out);
    int status = 0;
    rusage usage{};
    wait4(s.pid, &status, 0, &usage);
    r.took = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - s.start);
    r.cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    const sandbox::exit_of how = sandbox::how_it_ended(status, s.contained);
    r.status = how.status;
    r.signal = how.signal;
    EXPECT_FALSE(std::filesystem::exists(s.dir)) << "the working folder is left: " << s.dir;
    return r;
}

result run(const std::vector<std::string>& argv, const sandbox::limits& limit = {}, bool contained = false)
{
    started s = start(argv, limit, contained);
    return finish(s);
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

// Contained and not, where bubblewrap works here.
std::vector<bool> ways()
{
    if (sandbox::can_contain())
        return {false, true};
    return {false};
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
    for (const bool contained : ways()) {
        for (const wrong& w : table) {
            // Uncontained, an ordinary user's run has no user of its own: a child that left its
            // session cannot be found, and would outlive the run (docs/containment.md).
            if (!contained && geteuid() != 0 && w.how == std::string_view("background")) {
                continue;
            }
            SCOPED_TRACE(std::string(w.how) + (contained ? ", contained" : ""));
            // A program that writes without end meets the output limit long before a time limit
            // of its own, however slowly a busy machine starts it.
            sandbox::limits limit = short_limits();
            if (w.too_much_output) {
                limit.wall = 30s;
            }
            const result r = run(misbehave(w.how), limit, contained);
            EXPECT_TRUE(r.nothing_left);
            // A fork bomb spends processor time fast: on a busy machine its processor limit
            // (SIGXCPU) may come before the time limit, and either stops it.
            const bool stopped_for_processor_time =
                w.how == std::string_view("fork-bomb") && r.signal == SIGXCPU;
            if (!stopped_for_processor_time) {
                EXPECT_EQ(r.timed_out, w.timed_out);
                EXPECT_EQ(r.signal, w.signal);
            }
            EXPECT_EQ(r.too_much_output, w.too_much_output);
            // Only against a run that is never ended: its limits end it, not this bound.
            EXPECT_LT(r.took, limit.wall + 5s);
        }
    }
}

TEST(Sandbox, AForkBombDoesNotMakeAnotherRunsForkFail)
{
    if (!sandbox::can_contain())
        GTEST_SKIP() << "uncontained, the runs of an ordinary user share one count of processes: "
                     << sandbox::why_not();
    sandbox::limits limit = short_limits();
    limit.wall = 20s;
    started bomb = start(misbehave("fork-bomb"), limit, true);
    const result full = finish(bomb, "full");
    ASSERT_NE(full.out.find("full"), std::string::npos) << "the bomb never reached its limit";
    const result classmate = run(misbehave("forks"), limit, true);
    EXPECT_EQ(classmate.out, "forked 20 of 20\n");
    EXPECT_EQ(classmate.status, 0);
    EXPECT_TRUE(classmate.nothing_left);
    EXPECT_TRUE(sandbox::end(bomb.pid, bomb.dir));
    close(bomb.out);
    waitpid(bomb.pid, nullptr, 0);
}

TEST(Sandbox, AContainedRunSeesNothingOfTheChecker)
{
    if (!sandbox::can_contain())
        GTEST_SKIP() << sandbox::why_not();
    // A file anyone may read, in the system's temporary folder, and the test's own working folder.
    const std::string secrets = sandbox::make_folder();
    const std::string answer = secrets + "/answers.json";
    std::FILE* file = std::fopen(answer.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("the expected screens\n", file);
    std::fclose(file);
    chmod(answer.c_str(), 0644);
    const std::string checker = std::to_string(getpid());
    const std::string cwd = std::filesystem::current_path().string();
    setenv("CHECKERS_OWN", "a password", 1);
    // As the command's data is where it is installed under /usr.
    sandbox::hide("/usr/share/doc");
    const result r = run({"/usr/bin/sh", "-c",
                          "cat " + answer + "; ls -A; ls " + cwd + "; ls -A /usr/share/doc; kill -9 " +
                              checker + "; echo; ls /; env | sort; hostname; ls /proc | grep -c '^[0-9]'"},
                         short_limits(), true);
    std::filesystem::remove_all(secrets);
    unsetenv("CHECKERS_OWN");
    EXPECT_EQ(r.out.find("the expected screens"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No such file"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nlibc6\n"), std::string::npos) << "a hidden folder shows: " << r.out;
    // The view: the system's programs and libraries, an empty /tmp to work in, the program.
    EXPECT_EQ(r.out.find("\nhome\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nroot\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nHOME=/tmp\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("CHECKERS_OWN="), std::string::npos) << "the checker's environment: " << r.out;
    EXPECT_NE(r.out.find("\nrun\n"), std::string::npos) << "its own host name: " << r.out;
    // The shell, ls, grep, bubblewrap's own first process and the program's: a few, not the system's.
    const std::size_t last = r.out.find_last_of('\n', r.out.size() - 2);
    EXPECT_LT(std::stoi(r.out.substr(last + 1)), 8) << r.out;
}

TEST(Sandbox, ABackgroundChildThatLeftTheSessionIsEndedToo)
{
    // The program has ended by itself; its grandchildren in a session of their own are still
    // there until the end of the run.
    // Found by its run's own user under root, or ended with its container; an ordinary user's
    // uncontained run has neither (docs/containment.md).
    if (geteuid() != 0 && !sandbox::can_contain()) {
        GTEST_SKIP() << "an ordinary user's run uncontained cannot find a child that left its session";
    }
    const result r = run(misbehave("background"), short_limits(), geteuid() != 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "done\n");
    EXPECT_TRUE(r.nothing_left);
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
    // Ended by its processor time, however busy the machine: the wall limit is far away, and what
    // is measured is the time it spent on a processor.
    sandbox::limits limit = short_limits();
    limit.wall = 120s;
    const result r = run(misbehave("spin"), limit);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, SIGXCPU);
    // The limit is a second; the system samples processor time, and under load its accounting
    // may count a little less than the limit at the moment it sends the signal.
    EXPECT_GE(r.cpu, 500ms);
    EXPECT_LT(r.cpu, 2500ms);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(Sandbox, MemoryIsLimited)
{
    // The memory limit ends it, not the wall time, however busy the machine.
    sandbox::limits limit = short_limits();
    limit.wall = 120s;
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

// On a terminal both streams are one screen; kept apart, standard error comes on its own pipe,
// contained or not, and is not on the screen.
TEST(Sandbox, StandardErrorKeptApartFromTheScreen)
{
    const std::vector<std::string> command = {"/bin/sh", "-c", "printf out; printf err >&2; printf more"};
    for (const bool apart : {false, true}) {
        console_exercises::pty_run run(command, short_limits(), {}, apart);
        const console_exercises::ending end = run.finish(1s);
        EXPECT_EQ(end.status, 0) << run.screen();
        EXPECT_EQ(run.screen(), apart ? "outmore" : "outerrmore");
        EXPECT_EQ(run.error_output(), apart ? "err" : "");
    }
}

}  // namespace
