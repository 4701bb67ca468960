// Ctrl-Z typed on the terminal, as at a shell's prompt: the key wait stops the program as a line
// read does, with the terminal's settings given back while it is stopped, and `fg` continues it.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pty.hpp"
#include "support/run.hpp"

namespace {

using namespace std::chrono_literals;

// The probe run by a shell with job control on a terminal of its own, as a foreground job: the
// shell writes "[stopped]" when the job stops, then continues it in the foreground with `fg`,
// and "[exit N]" when it has ended.
class job {
public:
    explicit job(const std::vector<std::string>& operations)
    {
        std::string probe;
        for (const std::string& word : support::command_line("console-probe", operations)) {
            probe += " '" + word + "'";
        }
        const std::string script =
            "set -m;" + probe + "; [ $? -eq 148 ] && echo '[stopped]' && fg" + "; echo \"[exit $?]\"";
        process_ = std::make_unique<console_exercises::terminal_process>(
            std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-c", script},
            console_exercises::terminal_options{});
    }

    // Reads the terminal until it shows `text`, for at most `limit`.
    bool shows(const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (screen_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            process_->read(screen_, 20ms);
        }
        return true;
    }

    // Waits until the terminal is in canonical mode, or out of it, as `canonical` says.
    bool canonical_within(bool canonical, std::chrono::milliseconds limit = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (((process_->settings().c_lflag & ICANON) != 0) != canonical) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            process_->read(screen_, 2ms);
        }
        return true;
    }

    void type(const std::string& keys) { process_->type(keys); }
    const std::string& screen() const { return screen_; }

private:
    std::unique_ptr<console_exercises::terminal_process> process_;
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
    // "done" written in hexadecimal: `fg` shows the job's command line, which must not hold it.
    job j({"pwaiting", "k", "h646f6e65"});
    ASSERT_TRUE(j.shows("waiting")) << j.screen();
    ASSERT_TRUE(j.canonical_within(false)) << "no key wait";
    j.type("\x1a");
    ASSERT_TRUE(j.shows("[stopped]")) << j.screen();
    EXPECT_EQ(j.screen().find("done"), std::string::npos) << "Ctrl-Z was taken as the key";
    ASSERT_TRUE(j.canonical_within(false)) << "the key wait did not go on after fg";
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
    ASSERT_TRUE(j.shows("[stopped]")) << j.screen();
    j.type("Ali\n");
    EXPECT_TRUE(j.shows("[exit 0]")) << j.screen();
    EXPECT_NE(j.screen().find("stored Ali"), std::string::npos) << j.screen();
}

}  // namespace
