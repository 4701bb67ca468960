// The class report over a class of six, run by the real command: one who passes, one whose loop is
// one short, one whose program does not compile, one that hangs, one that crashes and one that
// prints without end. All six are reported, each stopped by the checker's own limits, and nothing
// of them is left running. The report's files are written safely, escape sequences of what
// learners hand in reach no terminal, and a homework of several exercises is checked at once.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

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
    pid_t pid = -1;
    class_run r;
    if (posix_spawn(&pid, COMMAND, &files, nullptr, argv.data(), envp.data()) != 0)
        return r;
    posix_spawn_file_actions_destroy(&files);
    int raw = 0;
    waitpid(pid, &raw, 0);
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
    // The class as handed in, with entries that are not submissions beside it.
    const fs::path dir = tmp_ / "class";
    fs::copy(CLASS_DIR, dir, fs::copy_options::recursive);
    for (const char* other : {"burak.zip", "deniz.txt", "gul.C"})
        std::ofstream(dir / other) << "x\n";
    const class_run r = run_command(
        {"check", "five-number-sum", "--class", dir.string(), "--html", (tmp_ / "class.html").string(),
         "--csv", (tmp_ / "class.csv").string(), "--junit", (tmp_ / "class.xml").string()},
        tmp_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;

    // Each learner's line: the result first, the deciding rows passed (all, or none), and what
    // decided it. The hanging and the endless ones are stopped by the checker's own limits.
    int deciding = 0;
    for (std::size_t at = r.out.find(" (exercise)\n"); at != std::string::npos;
         at = r.out.find(" (exercise)\n", at + 1))
        ++deciding;
    ASSERT_GT(deciding, 0) << r.out;
    const std::string all = std::to_string(deciding) + "/" + std::to_string(deciding);
    const std::string none = "0/" + std::to_string(deciding);
    // Where the runner reads the terminal too slowly to reach the output limit within the time
    // limit (under AddressSanitizer, on a busy machine) the endless printer is stopped by the time
    // limit instead: either note will do.
    const char* const endless_printer = "printed without end|stopped after";
    struct expected {
        const char* learner;
        const char* result;
        std::string passed;
        const char* note;
    };
    for (const expected& e :
         {expected{"ada", "passed", all, ""}, expected{"bora", "failed", none, "wrong screen"},
          expected{"cem", "does not compile", none, "does not compile: "},
          expected{"deniz", "stopped", none, "stopped after"},
          expected{"emre", "failed", none, "ended by SIGSEGV"},
          expected{"fatma", "stopped", none, endless_printer}}) {
        const std::string start = std::string("| ") + e.result + " | " + e.learner + " |";
        const std::size_t at = r.out.find(start);
        ASSERT_NE(at, std::string::npos) << start << " is missing:\n" << r.out;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(line.find(" | " + e.passed + " | "), std::string::npos) << line;
        bool noted = false;
        for (std::string_view notes = e.note; !noted;) {
            const std::size_t bar = notes.find('|');
            noted = line.find(notes.substr(0, bar)) != std::string::npos;
            if (bar == std::string_view::npos)
                break;
            notes.remove_prefix(bar + 1);
        }
        EXPECT_TRUE(noted) << e.note << " is not in: " << line;
    }
    // The one that hangs costs one time limit: its other rows are not run.
    EXPECT_NE(
        r.out.find(
            "| stopped | deniz | ✗ | – | – | – | – | – | – | 0/4 | row 1: stopped after 10 s; rows 2-4: "
            "not run after a row was stopped |"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n1 of 6 passed; 2 failed, 1 does not compile, 2 stopped"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("| | **Passed** | 1/6 |"), std::string::npos) << r.out;
    // Every other entry accounted for.
    for (const char* line :
         {"- burak.zip: an archive", "- deniz.txt: neither", "- gul.C: its name ends in .C"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The compiler's messages, whole, for the one that does not compile.
    EXPECT_NE(r.err.find("cem.c:8"), std::string::npos) << r.err;

    const std::string page = read_file(tmp_ / "class.html");
    EXPECT_NE(page.find("<th><a href=\"class-emre.txt\">emre</a></th>"), std::string::npos);
    EXPECT_NE(page.find("<summary>✗</summary><p>ended by SIGSEGV</p>"), std::string::npos);
    // The compiler's own error for the one that does not compile, behind a click.
    const std::size_t cem = page.find(">cem</a></th>");
    ASSERT_NE(cem, std::string::npos) << page;
    const std::string cem_row = page.substr(cem, page.find("</tr>", cem) - cem);
    EXPECT_NE(cem_row.find("<summary>does not compile</summary><pre>"), std::string::npos) << cem_row;
    EXPECT_NE(cem_row.find("cem.c:8:"), std::string::npos) << cem_row;
    EXPECT_NE(cem_row.find("error"), std::string::npos) << cem_row;
    const std::string table = read_file(tmp_ / "class.csv");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10) << table;
    EXPECT_NE(table.find("\r\ndoes not compile,cem,not run,"), std::string::npos) << table;
    // The JUnit file: well formed, a suite for each learner.
    EXPECT_EQ(std::system(("xmllint --noout " + (tmp_ / "class.xml").string()).c_str()), 0);
    const std::string xml = read_file(tmp_ / "class.xml");
    EXPECT_NE(xml.find("<testsuite name=\"bora\" tests=\"7\" failures=\"4\">"), std::string::npos) << xml;
    // Each learner's own check, to hand back, as check prints it.
    const std::string bora = read_file(tmp_ / "class-bora.txt");
    EXPECT_EQ(
        bora.rfind("Checking " + (dir / "bora.c").string() + " as five-number-sum, 7 rows\nFAILED  exercise",
                   0),
        0U)
        << bora;
    EXPECT_NE(bora.find("\nexercise: 0 of 4 passed\n"), std::string::npos) << bora;
    EXPECT_NE(read_file(tmp_ / "class-cem.txt").find("console-exercises: could not compile"),
              std::string::npos);
    // Near-copies: bora's loop is one short of ada's.
    EXPECT_NE(r.out.find("- near-copies: ada and bora, "), std::string::npos) << r.out;

    // Nothing of the runs is left: no process started from a build folder or in a working folder,
    // and no folder left behind.
    EXPECT_EQ(running_under(tmp_ / "runs"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(tmp_ / "runs"));
}

TEST_F(ClassCheck, ReportPathThatIsALinkOrNotAFileIsRefused)
{
    const fs::path dir = tmp_ / "one";
    fs::create_directories(dir);
    fs::copy(fs::path(CLASS_DIR) / "bora.c", dir / "bora.c");
    std::ofstream(tmp_ / "precious") << "the teacher's own file\n";
    fs::create_symlink(tmp_ / "precious", tmp_ / "class.html");
    fs::create_directories(tmp_ / "class.csv");
    std::ofstream(tmp_ / "class.xml") << "an old report\n";
    const class_run r = run_command(
        {"check", "five-number-sum", "--class", dir.string(), "--html", (tmp_ / "class.html").string(),
         "--csv", (tmp_ / "class.csv").string(), "--junit", (tmp_ / "class.xml").string()},
        tmp_);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("class.html is a symbolic link: not followed, nothing written"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("class.csv is not a regular file: nothing written"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(tmp_ / "precious"), "the teacher's own file\n");
    EXPECT_TRUE(fs::is_symlink(tmp_ / "class.html"));
    EXPECT_TRUE(fs::is_empty(tmp_ / "class.csv"));
    // A regular file is replaced whole, and no temporary file is left beside it.
    EXPECT_EQ(read_file(tmp_ / "class.xml").rfind("<?xml", 0), 0U);
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".class")) << entry.path();
}

TEST_F(ClassCheck, EscapeSequencesOfACompilerReachNoTerminal)
{
    const fs::path dir = tmp_ / "escapes";
    fs::create_directories(dir);
    // A compile error whose message and quoted line carry a title change, a bell and a clear, in a
    // file whose name clears the screen too.
    std::ofstream(dir / "ece\x1b[2J.c")
        << "#error \"\x1b]0;owned\x07\x1b[2J\"\nint main(void) { return 0; }\n";
    const class_run r = run_command(
        {"check", "five-number-sum", "--class", dir.string(), "--html", (tmp_ / "class.html").string()},
        tmp_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    std::vector<std::string> texts = {r.out, r.err, read_file(tmp_ / "class.html")};
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp_)) {
        if (entry.path().extension() == ".txt" && entry.path().filename().string().starts_with("class-"))
            texts.push_back(read_file(entry.path()));
    }
    ASSERT_EQ(texts.size(), 4U) << "the learner's own page";
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    }
    EXPECT_NE(r.err.find("\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("| does not compile | ece\\x1B[2J |"), std::string::npos) << r.out;
}

TEST_F(ClassCheck, HomeworkOfSeveralExercisesInOneCommand)
{
    const fs::path dir = tmp_ / "homework";
    fs::create_directories(dir / "ayse");
    fs::create_directories(dir / "can" / "text-length");
    fs::copy(fs::path(FIXTURES) / "text-length.c", dir / "ayse" / "text-length.c");
    fs::copy(fs::path(FIXTURES) / "power-loop.c", dir / "ayse" / "power-loop.c");
    fs::copy(fs::path(FIXTURES) / "text-length.c", dir / "can" / "text-length" / "main.c");
    std::ofstream(dir / "can" / "notes.txt") << "x\n";
    std::ofstream(dir / "emre.c") << "int main(void) { return 0; }\n";
    const class_run r =
        run_command({"check", "--class", dir.string(), "--html", (tmp_ / "homework.html").string(), "--junit",
                     (tmp_ / "homework.xml").string()},
                    tmp_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("| Learner | power-loop | text-length |\n"), std::string::npos) << r.out;
    const std::size_t ayse = r.out.find("| ayse | ✓ ");
    ASSERT_NE(ayse, std::string::npos) << r.out;
    const std::string line = r.out.substr(ayse, r.out.find('\n', ayse) - ayse);
    EXPECT_NE(line.find("| ✓ ", 8), std::string::npos) << "both exercises passed: " << line;
    EXPECT_NE(r.out.find("| can | 0/"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| failed | can | – "), std::string::npos) << "not handed in:\n" << r.out;
    EXPECT_NE(r.out.find("not handed in"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("- can/notes.txt: neither"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("- emre.c: a homework is handed in as a folder for each learner"), std::string::npos)
        << r.out;
    const std::string page = read_file(tmp_ / "homework.html");
    EXPECT_NE(page.find("<a href=\"#text-length-1\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<tr id=\"text-length-1\">"), std::string::npos);
    EXPECT_EQ(std::system(("xmllint --noout " + (tmp_ / "homework.xml").string()).c_str()), 0);
    const std::string own = read_file(tmp_ / "homework-ayse.txt");
    EXPECT_NE(own.find(" as power-loop, "), std::string::npos) << own;
    EXPECT_NE(own.find(" as text-length, "), std::string::npos) << own;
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
