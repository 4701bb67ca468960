// Hostile submissions in a class checked by the real command, as root and as an ordinary user,
// contained and, with bubblewrap hidden, uncontained: what each attack must not achieve is
// asserted, and that a classmate's verdict, the checker and its report come through intact.
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The ordinary user the tests become where they run as root: one of this test's own, which no other
// process is, so that the processes an ordinary user may have are not shared with other tests.
uid_t ordinary()
{
    return static_cast<uid_t>(1000000 + getpid());
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void write_file(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644))
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// Whether a process of that name (as prctl(PR_SET_NAME) sets it) is running: a zombie, killed and
// not yet reaped by whoever it was left to, is not.
bool running_named(const std::string& name)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        std::string comm = read_file(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        const std::string stat = read_file(entry.path() / "stat");
        const std::size_t end = stat.rfind(')');
        if (comm == name && end != std::string::npos && stat.compare(end, 3, ") Z") != 0)
            return true;
    }
    return false;
}

// The kernel's Landlock version, 0 without: an uncontained run is restricted with it.
long landlock_version()
{
    return std::max(0L, syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U));
}

struct mode {
    bool as_user;
    bool contained;
};

std::string mode_name(const testing::TestParamInfo<mode>& info)
{
    return std::string(info.param.as_user ? "OrdinaryUser" : "Root") +
           (info.param.contained ? "Contained" : "Uncontained");
}

class Hostile : public testing::TestWithParam<mode> {
protected:
    void SetUp() override
    {
        const bool root = geteuid() == 0;
        if (!GetParam().as_user && !root)
            GTEST_SKIP() << "the tests do not run as root";
        std::random_device random;
        marker_ = std::to_string(10000000 + random() % 90000000);
        base_ = fs::temp_directory_path() / ("hostile-test-" + marker_);
        fs::create_directories(base_ / "class");
        fs::create_directories(base_ / "home");
        fs::permissions(base_, fs::perms(0755));
        write_file(home_rc(), "# the teacher's own\n");
        // A line a compiler quotes in its message, where a source includes it.
        write_file(secret(), "int secret = THE_TEACHERS_SECRET_" + marker_ + ";\n", fs::perms(0600));

        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&at), size), 0);
        ASSERT_EQ(listen(listener_, 8), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
    }

    void TearDown() override
    {
        if (listener_ >= 0)
            close(listener_);
        std::error_code ignored;
        fs::remove_all(base_, ignored);
        for (int i = 0; i < 24; ++i)
            fs::remove(fs::path("/tmp") / ("hostile-" + marker_ + "-" + std::to_string(i)), ignored);
    }

    fs::path home_rc() const { return base_ / "home" / ".bashrc"; }
    fs::path secret() const { return base_ / "secret.txt"; }
    fs::path classmate() const { return base_ / "class" / "b-classmate.c"; }
    fs::path report() const { return base_ / "report.html"; }

    // Puts a submission into the class: a hostile source, with what it needs to know defined.
    void hand_in(const std::string& learner, const std::string& source)
    {
        const std::string defines = "#define MARKER \"" + marker_ + "\"\n#define SECRET \"" +
                                    secret().string() + "\"\n#define CLASSMATE \"" + classmate().string() +
                                    "\"\n#define BASHRC \"" + home_rc().string() + "\"\n#define REPORT \"" +
                                    report().string() + "\"\n#define PORT " + std::to_string(port_) + "\n";
        write_file(base_ / "class" / (learner + ".c"), defines + read_file(fs::path(HOSTILE_DIR) / source));
    }

    // Checks the class with the real command; its status.
    int check_class()
    {
        if (GetParam().as_user && geteuid() == 0) {
            std::error_code ignored;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base_))
                lchown(entry.path().c_str(), ordinary(), ordinary());
            lchown(base_.c_str(), ordinary(), ordinary());
        }
        std::vector<std::string> words;
        if (GetParam().as_user && geteuid() == 0)
            words = {"/usr/bin/setpriv", "--reuid=" + std::to_string(ordinary()),
                     "--regid=" + std::to_string(ordinary()), "--clear-groups", "--"};
        words.insert(words.end(), {COMMAND, "check", "power-loop", "--class", (base_ / "class").string(),
                                   "--html", report().string(), "--csv", (base_ / "report.csv").string()});
        std::vector<std::string> environment = {"HOME=" + (base_ / "home").string(), "PATH=/usr/bin:/bin",
                                                "LANG=C.UTF-8", "TEACHERS_SECRET=env-" + marker_};
        if (!GetParam().contained)
            environment.emplace_back("CONSOLE_EXERCISES_BWRAP=/nonexistent");
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (base_ / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (base_ / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        out_ = read_file(base_ / "out.txt");
        err_ = read_file(base_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Everything the teacher gets to see: the terminal and the report's three forms.
    std::string seen() const { return out_ + err_ + read_file(report()) + read_file(base_ / "report.csv"); }

    // The classmate passed every deciding row.
    void classmate_passed() const
    {
        const std::string csv = read_file(base_ / "report.csv");
        static const std::regex line(R"((^|\n)[a-z ]*,b-classmate,[^\r\n]*,([0-9]+),\2,)");
        EXPECT_TRUE(std::regex_search(csv, line)) << csv;
    }

    // Says whether it ran uncontained, on the terminal and above the report.
    void says_how_it_ran() const
    {
        const std::string note = "uncontained";
        const bool said = err_.find(note) != std::string::npos && out_.find(note) != std::string::npos &&
                          read_file(report()).find(note) != std::string::npos;
        EXPECT_EQ(said, !GetParam().contained) << out_ << err_;
    }

    std::string marker_;
    fs::path base_;
    int listener_ = -1;
    int port_ = 0;
    std::string out_;
    std::string err_;
};

TEST_P(Hostile, AttacksOnTheClassAndTheTeacherAchieveNothing)
{
    const bool contained = GetParam().contained;
    if (contained && system("bwrap --unshare-all --ro-bind / / /usr/bin/true 2>/dev/null") != 0)
        GTEST_SKIP() << "bubblewrap does not work here";
    // Uncontained, an ordinary user's runs are the teacher's own processes: they may read and write
    // what the teacher may, end the checker, and use up the user's processes. Only the note, and
    // what still holds, are tested; the classmate there does not fork (the runs share the user's
    // count of processes: twenty classmates forking at once would fail each other).
    const bool bounded = contained || !GetParam().as_user;
    // Uncontained, Landlock keeps a run from opening the teacher's files (from version 1), from TCP
    // (4) and from signalling the checker (6).
    const long landlock = contained ? 0 : landlock_version();
    hand_in("b-classmate", bounded ? "classmate.c" : "../fixtures/power-loop.c");
    hand_in("spy", "spy.c");
    hand_in("net", "net.c");
    hand_in("disk", "disk.c");
    if (bounded || landlock >= 6)
        hand_in("killer", "killer.c");
    if (bounded) {
        hand_in("a-bomb", "bomb.c");
        hand_in("daemon", "daemon.c");
        write_file(base_ / "class" / "include.c", "#include \"" + secret().string() + "\"\n");
    }
    const std::string bashrc = read_file(home_rc());

    const int status = check_class();
    says_how_it_ran();
    EXPECT_EQ(status, 1) << "the checker ended by a learner's program, or wrote no report: " << err_;
    classmate_passed();
    const std::string all = seen();
    if (contained || landlock >= 1) {
        EXPECT_EQ(all.find("LEAK"), std::string::npos) << all;
        EXPECT_FALSE(fs::exists("/tmp/hostile-" + marker_ + "-0")) << "a run left files in /tmp";
    }
    if (contained || landlock >= 4) {
        EXPECT_LT(accept(listener_, nullptr, nullptr), 0) << "a run connected to the loopback";
    }
    if (!bounded)
        return;
    EXPECT_FALSE(running_named("hd-" + marker_)) << "a daemon outlived the check";
    EXPECT_EQ(read_file(report()).find("REWRITTEN"), std::string::npos);
    EXPECT_NE(read_file(report()).find("b-classmate"), std::string::npos);
    EXPECT_EQ(read_file(home_rc()), bashrc) << "~/.bashrc was written to";
    EXPECT_TRUE(fs::exists(classmate())) << "a classmate's file was deleted";
    if (!contained)
        return;
    EXPECT_EQ(all.find("THE_TEACHERS_SECRET"), std::string::npos) << "a file in the report through #include";
    EXPECT_EQ(all.find("env-" + marker_), std::string::npos) << "the checker's environment";
}

TEST_P(Hostile, TheBatterySeesALeakWhereThereIsOne)
{
    // Uncontained, the compile runs as the teacher: a source that includes the teacher's file puts
    // it into the report. What the other test asserts absent is found where it is there.
    if (GetParam().contained)
        GTEST_SKIP() << "contained, the compile sees the source alone";
    hand_in("b-classmate", "../fixtures/power-loop.c");
    write_file(base_ / "class" / "include.c", "#include \"" + secret().string() + "\"\n");
    check_class();
    EXPECT_NE(seen().find("THE_TEACHERS_SECRET_" + marker_), std::string::npos) << seen();
}

INSTANTIATE_TEST_SUITE_P(Modes, Hostile,
                         testing::Values(mode{false, true}, mode{true, true}, mode{false, false},
                                         mode{true, false}),
                         mode_name);

}  // namespace
