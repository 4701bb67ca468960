// The class report over a class of six, run by the real command: one who passes, one whose loop is
// one short, one whose program does not compile, one that hangs, one that crashes and one that
// prints without end. All six are reported, in bounded time, and nothing of them is left running.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The processes whose program or working folder lies under `dir`.
std::vector<std::string> running_under(const fs::path& dir)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        for (const char* link : {"exe", "cwd"}) {
            const std::string target = fs::read_symlink(entry.path() / link, error).string();
            if (error || !target.starts_with(dir.string()))
                continue;
            std::string what = pid;
            what.append(": ").append(target);
            found.push_back(what);
        }
    }
    return found;
}

struct class_run {
    int status = -1;
    std::string out;
    std::string err;
    std::chrono::milliseconds took{};
};

// Runs the command with its folders for builds and runs under `tmp`, its output through pipes.
class_run run_command(const std::vector<std::string>& args, const fs::path& tmp)
{
    const fs::path out_file = tmp / "out.txt";
    const fs::path err_file = tmp / "err.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> environment = {"TMPDIR=" + (tmp / "runs").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {COMMAND};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    fs::create_directories(tmp / "runs");
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    class_run r;
    if (posix_spawn(&pid, COMMAND, &files, nullptr, argv.data(), envp.data()) != 0)
        return r;
    posix_spawn_file_actions_destroy(&files);
    int raw = 0;
    waitpid(pid, &raw, 0);
    r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(out_file);
    r.err = read_file(err_file);
    return r;
}

class ClassCheck : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/class-check-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        tmp_ = name;
        // The runs' own users pass through it to the programs compiled under it.
        fs::permissions(tmp_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override { fs::remove_all(tmp_); }
    fs::path tmp_;
};

TEST_F(ClassCheck, SixSubmissionsAllReportedAndNothingLeftRunning)
{
    const class_run r = run_command({"check", "five-number-sum", "--class", CLASS_DIR, "--html",
                                     (tmp_ / "class.html").string(), "--csv", (tmp_ / "class.csv").string()},
                                    tmp_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_LT(r.took, 120s);

    // Each learner's line: the deciding rows passed (all, or none), and what went wrong.
    int deciding = 0;
    for (std::size_t at = r.out.find(" (exercise)\n"); at != std::string::npos;
         at = r.out.find(" (exercise)\n", at + 1))
        ++deciding;
    ASSERT_GT(deciding, 0) << r.out;
    const std::string all = std::to_string(deciding) + "/" + std::to_string(deciding);
    const std::string none = "0/" + std::to_string(deciding);
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the runner reads the terminal too slowly to reach the output limit
    // within the time limit: the endless printer is stopped by the time limit instead.
    const char* const endless_printer = "";
#else
    const char* const endless_printer = "printed without end";
#endif
    struct expected {
        const char* learner;
        std::string passed;
        const char* note;
    };
    for (const expected& e :
         {expected{"ada", all, ""}, expected{"bora", none, "wrong screen"},
          expected{"cem", none, "does not compile: "}, expected{"deniz", none, "stopped after"},
          expected{"emre", none, "ended by SIGSEGV"}, expected{"fatma", none, endless_printer}}) {
        const std::size_t at = r.out.find(std::string("| ") + e.learner + " |");
        ASSERT_NE(at, std::string::npos) << e.learner << " is missing:\n" << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(line.find(" | " + e.passed + " | " + e.note), std::string::npos) << line;
    }
    EXPECT_NE(r.out.find("| **Passed** | 1/6 |"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" | 1/6 all |"), std::string::npos) << r.out;
    // The compiler's messages, whole, for the one that does not compile.
    EXPECT_NE(r.err.find("cem.c:8"), std::string::npos) << r.err;

    const std::string page = read_file(tmp_ / "class.html");
    EXPECT_NE(page.find("<th>emre</th>"), std::string::npos);
    EXPECT_NE(page.find("<summary>✗ ended by SIGSEGV</summary>"), std::string::npos);
    // The compiler's own error for the one that does not compile, behind a click.
    const std::size_t cem = page.find("<th>cem</th>");
    ASSERT_NE(cem, std::string::npos) << page;
    const std::string cem_row = page.substr(cem, page.find("</tr>", cem) - cem);
    EXPECT_NE(cem_row.find("<summary>does not compile</summary><pre>"), std::string::npos) << cem_row;
    EXPECT_NE(cem_row.find("cem.c:8:"), std::string::npos) << cem_row;
    EXPECT_NE(cem_row.find("error"), std::string::npos) << cem_row;
    const std::string table = read_file(tmp_ / "class.csv");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 7) << table;
    EXPECT_NE(table.find("\r\ncem,not run,"), std::string::npos) << table;

    // Nothing of the runs is left: no process started from a build folder or in a working folder,
    // and no folder left behind.
    EXPECT_EQ(running_under(tmp_ / "runs"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(tmp_ / "runs"));
}

TEST_F(ClassCheck, CompilerMessagesBeyondTheLimitAreCut)
{
    // Thousands of errors: far more than the report keeps of them.
    fs::create_directories(tmp_ / "noisy");
    {
        std::ofstream source(tmp_ / "noisy" / "gul.c");
        for (int i = 0; i < 4000; ++i)
            source << "int number" << i << " = ;\n";
    }
    const class_run r = run_command({"check", "five-number-sum", "--class", (tmp_ / "noisy").string(),
                                     "--html", (tmp_ / "class.html").string()},
                                    tmp_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("| gul |"), std::string::npos) << r.out;
    const std::string page = read_file(tmp_ / "class.html");
    const std::size_t start = page.find("<summary>does not compile</summary><pre>");
    ASSERT_NE(start, std::string::npos) << page.substr(0, 4000);
    const std::size_t end = page.find("</pre>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string messages = page.substr(start, end - start);
    EXPECT_NE(messages.find("gul.c:1:"), std::string::npos);
    EXPECT_NE(messages.find("[cut: the compiler wrote more than 64 KiB]"), std::string::npos);
    EXPECT_EQ(messages.find("gul.c:4000:"), std::string::npos) << "the last of the messages is not kept";
    EXPECT_LT(messages.size(), 80U * 1024U) << "64 KiB, and what escaping adds";
}

TEST_F(ClassCheck, NothingToCheckIsAnError)
{
    fs::create_directories(tmp_ / "empty");
    std::ofstream(tmp_ / "empty" / "README.md") << "not a submission\n";
    const class_run empty =
        run_command({"check", "five-number-sum", "--class", (tmp_ / "empty").string()}, tmp_);
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("console-exercises: no submissions in "), std::string::npos) << empty.err;
    const class_run missing =
        run_command({"check", "five-number-sum", "--class", (tmp_ / "nowhere").string()}, tmp_);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("console-exercises: cannot read the class folder"), std::string::npos)
        << missing.err;
}

}  // namespace

// Thirty identical copies of a right program, checked as a class again and again: every copy gets
// the same verdict every time. (The exercise's rows: the library's messages for bad input name the
// program by its file's name, here the learner's.) Rows of several copies run at once, each on a terminal of
// its own, and none may be graded with another run's screen.
TEST_F(ClassCheck, IdenticalCopiesAlwaysGetTheSameVerdict)
{
    const fs::path copies = tmp_ / "copies";
    fs::create_directories(copies);
    constexpr int learners = 30;
    for (int i = 0; i < learners; ++i) {
        const fs::path copy = copies / ("learner" + std::to_string(100 + i));
        fs::copy_file(MODEL, copy);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    for (int round = 0; round < 4; ++round) {
        const class_run r = run_command(
            {"check", "five-number-sum", "--group", "exercise", "--class", copies.string()}, tmp_);
        ASSERT_EQ(r.status, 0) << "round " << round << ":\n" << r.out << r.err;
        EXPECT_NE(r.out.find("| **Passed** | 30/30 |"), std::string::npos) << "round " << round << ":\n"
                                                                           << r.out;
    }
}
