// The key wait and the input discard on a real terminal: a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace support;

struct key_case {
    std::string name;
    std::string key;
    std::string_view unseen_under_wine = {};
};

void PrintTo(const key_case& c, std::ostream* out)
{
    *out << c.name;
}

class KeyWait : public testing::TestWithParam<key_case> {};

// Whatever the key, one press ends the wait without Enter, is not echoed, and is consumed whole:
// the next character read is the one typed after it.
TEST_P(KeyWait, TakesOneWholeKeyWithoutEchoOrEnter)
{
    if (!GetParam().unseen_under_wine.empty()) {
        SKIP_UNDER_WINE(GetParam().unseen_under_wine);
    }
    terminal t("console-probe", {"pwaiting", "k", "pdone", "c"});
    ASSERT_TRUE(t.wait_for("waiting"));
    EXPECT_TRUE(t.still_running_after(200ms)) << "the wait ended before a key";
    t.type(GetParam().key);
    ASSERT_TRUE(t.wait_for("k\r\ndone")) << t.screen();
    t.type("z\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "waitingk\r\ndonez\r\nc stored z\r\n");
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

// A key typed together with what follows it, as a fast typist or a paste does: the wait takes the
// key's bytes and no more, so the next read gets what came after them.
TEST_P(KeyWait, LeavesWhatFollowsTheKeyUnread)
{
    if (!GetParam().unseen_under_wine.empty()) {
        SKIP_UNDER_WINE(GetParam().unseen_under_wine);
    }
    terminal t("console-probe", {"pwaiting", "k", "pdone", "c"});
    ASSERT_TRUE(t.wait_for("waiting"));
    EXPECT_TRUE(t.still_running_after(200ms)) << "the wait ended before a key";
    t.type(GetParam().key + "z\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("c stored z"), std::string::npos) << got.out;
}

const key_case keys[] = {
    {"letter", "q"},
    {"enter", "\r"},
    {"umlaut", "ü"},
    {"three_byte_character", "€"},
    {"four_byte_character", "\xf0\x9f\x98\x80"},
    {"arrow", "\x1b[A"},
    {"function_key", "\x1b[15~"},
    {"f1_key", "\x1bOP"},
    {"alt_with_a_letter", "\x1bx"},
    {"ctrl_c", "\x03", wine_cannot::take_ctrl_c},
    {"ctrl_backslash", "\x1c", wine_cannot::take_ctrl_backslash},
};

INSTANTIATE_TEST_SUITE_P(Terminal, KeyWait, testing::ValuesIn(keys),
                         [](const auto& info) { return info.param.name; });

// Only a key pressed once the wait has begun ends it: what was typed before, the rest of a line
// already read and the lines typed ahead, is dropped, and the next read waits for new input.
TEST(KeyWait, DropsWhatWasTypedAheadFirst)
{
    terminal t("console-probe", {"c", "pwaiting", "k", "pdone", "l10"});
    t.type("ab\nahead\n");
    ASSERT_TRUE(t.wait_for("waiting"));
    EXPECT_TRUE(t.still_running_after(200ms)) << "what was typed ahead ended the wait";
    t.type("x");
    ASSERT_TRUE(t.wait_for("done")) << t.screen();
    t.type("new\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("l stored new\\0"), std::string::npos) << got.out;
}

// A paste of a line and more: the line is read, the rest neither ends the wait nor stays behind
// for whatever reads the terminal next.
TEST(KeyWait, APasteNeitherEndsTheWaitNorLeavesText)
{
    terminal t("console-probe", {"pText: ", "l100", "pwaiting", "k", "pdone", "l100"});
    ASSERT_TRUE(t.wait_for("Text: "));
    t.type("bir iki \xc3\xbc\xc3\xa7\nxyz\n");
    ASSERT_TRUE(t.wait_for("waiting")) << t.screen();
    EXPECT_TRUE(t.still_running_after(200ms)) << "the paste ended the wait";
    t.type("q");
    ASSERT_TRUE(t.wait_for("done")) << t.screen();
    t.type("last\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("l stored last\\0"), std::string::npos) << got.out;
}

TEST(KeyWait, EnterTwiceAtAPromptDoesNotEndTheWait)
{
    terminal t("console-probe", {"pNumber: ", "d", "pwaiting", "k", "pdone"});
    ASSERT_TRUE(t.wait_for("Number: "));
    t.type("5\r\r");
    ASSERT_TRUE(t.wait_for("waiting")) << t.screen();
    EXPECT_TRUE(t.still_running_after(200ms)) << "the second Enter ended the wait";
    t.type("q");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("waitingk\r\ndone"), std::string::npos) << got.out;
}

// A plain key followed at once by what could continue a sequence after ESC: the key alone is
// taken, and the rest is read as typed.
TEST(KeyWait, APlainKeyIsTakenAloneWhateverFollows)
{
    const struct {
        std::string keys;
        std::string read;  // escaped, as the probe reports it
    } cases[] = {{"Ox\n", "x\\0########"}, {"[1x\n", "1x\\0#######"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        terminal t("console-probe", {"pwaiting", "k", "l10"});
        ASSERT_TRUE(t.wait_for("waiting"));
        EXPECT_TRUE(t.still_running_after(100ms));
        t.type(c.keys);
        const outcome got = t.finish();
        EXPECT_TRUE(got.exited(0));
        EXPECT_NE(got.out.find("l stored " + c.read), std::string::npos) << got.out;
    }
}

// Starts a program with `signal` ignored, as a shell without job control or nohup does: the
// disposition is inherited.
class ignoring {
public:
    explicit ignoring(int signal) : signal_(signal), previous_(std::signal(signal, SIG_IGN)) {}
    ~ignoring() { std::signal(signal_, previous_); }
    ignoring(const ignoring&) = delete;
    ignoring& operator=(const ignoring&) = delete;

private:
    int signal_;
    void (*previous_)(int);
};

TEST(KeyWait, StartedWithStopsIgnoredIsNotStopped)
{
    SKIP_UNDER_WINE(wine_cannot::pass_signals);
    std::optional<terminal> t;
    {
        const ignoring stops(SIGTSTP);
        t.emplace("console-probe", std::vector<std::string>{"pwaiting", "k", "pdone"}, runs_as::job);
    }
    ASSERT_TRUE(t->wait_for("waiting"));
    ASSERT_TRUE(t->still_running_after(100ms));
    t->send_signal(SIGTSTP);
    EXPECT_FALSE(t->stops_within(300ms)) << "stopped";
    EXPECT_TRUE(t->still_running_after(100ms)) << "the wait ended without a key";
    t->type("q");
    const outcome got = t->finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "waitingk\r\ndone\r\n");
}

// After the key wait the signals are the program's own again: a stop at the next line read
// leaves the terminal's settings as they were, and the line is echoed and read as typed.
TEST(KeyWait, AStopAfterTheWaitLeavesTheLineReadAsItWas)
{
    SKIP_UNDER_WINE(wine_cannot::pass_signals);
    terminal t("console-probe", {"pwaiting", "k", "pName: ", "l10"}, runs_as::job);
    ASSERT_TRUE(t.wait_for("waiting"));
    ASSERT_TRUE(t.still_running_after(100ms));
    t.type("q");
    ASSERT_TRUE(t.wait_for("Name: ")) << t.screen();
    t.send_signal(SIGTSTP);
    ASSERT_TRUE(t.stops_within(2s)) << "not stopped";
    t.send_signal(SIGCONT);
    EXPECT_TRUE(t.still_running_after(100ms));
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
    t.type("abc\r");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "waitingk\r\nName: abc\r\nl stored abc\\0######\r\n");
}

// Started with SIGINT ignored (nohup, a background job of a shell without job control), a program
// keeps it ignored during the key wait and after it.
TEST(KeyWait, StartedWithInterruptsIgnoredKeepsThemIgnored)
{
    SKIP_UNDER_WINE(wine_cannot::pass_signals);
    std::optional<terminal> t;
    {
        const ignoring interrupts(SIGINT);
        t.emplace("console-probe", std::vector<std::string>{"pwaiting", "k", "pName: ", "l10"});
    }
    ASSERT_TRUE(t->wait_for("waiting"));
    ASSERT_TRUE(t->still_running_after(100ms));
    t->send_signal(SIGINT);
    EXPECT_TRUE(t->still_running_after(100ms)) << "ended by SIGINT during the wait";
    t->type("q");
    ASSERT_TRUE(t->wait_for("Name: ")) << t->screen();
    t->send_signal(SIGINT);
    EXPECT_TRUE(t->still_running_after(100ms)) << "ended by SIGINT";
    t->type("abc\r");
    const outcome got = t->finish();
    EXPECT_TRUE(got.exited(0)) << "status " << got.status << ", signal " << got.signal;
    EXPECT_NE(got.out.find("l stored abc"), std::string::npos) << got.out;
}

// The terminal goes away in the middle of an escape sequence: the wait ends at once. The probe
// runs on a pseudo-terminal of this test's own, with no controlling terminal, so that no SIGHUP
// ends it and its reads fail instead.
TEST(KeyWait, EndsWhenTheTerminalClosesInsideASequence)
{
    SKIP_UNDER_WINE("the terminal is wine's console host's, not the program's");
    terminal t("console-probe", {"pwaiting", "k"}, runs_as::job);
    // The wait has begun once the probe has taken the terminal out of canonical mode.
    ASSERT_TRUE(t.wait_until([&] {
        return t.screen().find("waiting") != std::string::npos && (t.settings().c_lflag & ICANON) == 0;
    })) << t.screen();
    t.type("\x1b[1");
    // Read, and the wait for the rest of the sequence begun.
    ASSERT_TRUE(t.wait_until([&] { return t.unread_input() == 0; }));
    t.hang_up();
    const outcome got = t.finish(10s);
    EXPECT_FALSE(got.timed_out) << "still running after the terminal closed";
}

TEST(KeyWait, SettingsAreRestoredWhenASignalEndsTheProgram)
{
    SKIP_UNDER_WINE(wine_cannot::pass_signals);
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(signal);
        terminal t("console-probe", {"pwaiting", "k"});
        ASSERT_TRUE(t.wait_for("waiting"));
        EXPECT_TRUE(t.still_running_after(100ms));
        t.send_signal(signal);
        const outcome got = t.finish();
        EXPECT_EQ(got.signal, signal);
        EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
    }
}

// Stopped from outside while it waits, the program gives the terminal its settings back; continued,
// it takes the key wait's up again: one key ends the wait, without echo and without Enter.
TEST(KeyWait, AStopGivesTheSettingsBackUntilTheProgramContinues)
{
    SKIP_UNDER_WINE(wine_cannot::pass_signals);
    terminal t("console-probe", {"pwaiting", "k", "pdone"}, runs_as::job);
    // The wait has begun once the probe has changed the terminal's settings for it.
    ASSERT_TRUE(t.wait_until([&] {
        return t.screen().find("waiting") != std::string::npos &&
               !same_settings(t.settings(), t.settings_before());
    })) << t.screen();
    const struct termios waiting = t.settings();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        t.send_signal(SIGTSTP);
        ASSERT_TRUE(t.stops_within(2s)) << "not stopped";
        EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
        t.send_signal(SIGCONT);
        ASSERT_TRUE(t.wait_until([&] { return same_settings(t.settings(), waiting); }))
            << "the key wait's settings are not back";
        EXPECT_TRUE(t.still_running_after(100ms)) << "the wait ended without a key";
    }
    t.type("q");
    ASSERT_TRUE(t.wait_for("done")) << t.screen();
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "waitingk\r\ndone\r\n");
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

TEST(Discard, DropsTypeAheadOnATerminal)
{
    terminal t("console-probe", {"l10", "s400", "x", "pready", "l10"});
    t.type("first\n");
    t.type("ahead\n");
    ASSERT_TRUE(t.wait_for("ready"));
    t.type("last\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("readylast\r\nl stored last"), std::string::npos) << got.out;
}

TEST(Discard, DropsTheRestOfTheLetterLineOnATerminal)
{
    terminal t("console-probe", {"c", "x", "pready", "l10"});
    t.type("abc\n");
    ASSERT_TRUE(t.wait_for("ready"));
    t.type("next\n");
    const outcome got = t.finish();
    EXPECT_NE(got.out.find("l stored next"), std::string::npos) << got.out;
}

// A step of a dialogue on the terminal: once the screen shows `shown`, `keys` are typed.
struct step {
    std::string shown;
    std::string keys;
};

struct manners_case {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<step> steps;
    std::string screen;  // all of it, as the program ends
    int status = 0;
    // What a Windows console shows instead, where that differs, and what wine cannot show.
    std::string windows_screen = {};
    std::string_view unseen_under_wine = {};
};

void PrintTo(const manners_case& c, std::ostream* out)
{
    *out << c.name;
}

class Manners : public testing::TestWithParam<manners_case> {};

// On a terminal a diagnostic starts on a line of its own, and the line that the program's last
// output left open is ended at exit, so that the shell's prompt starts on its own. The cursor is
// at a line's start after output that ended one, and after the echo of a typed line break.
TEST_P(Manners, NoLineIsLeftOpen)
{
    const manners_case& c = GetParam();
    if (!c.unseen_under_wine.empty()) {
        SKIP_UNDER_WINE(c.unseen_under_wine);
    }
    terminal t(c.program, c.arguments);
    for (const step& s : c.steps) {
        ASSERT_TRUE(t.wait_for(s.shown)) << t.screen();
        t.type(s.keys);
    }
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(c.status)) << got.out;
    EXPECT_EQ(got.out, windows_programs() && !c.windows_screen.empty() ? c.windows_screen : c.screen);
}

const manners_case manners[] = {
    // The second word of the name meets the grade read, right after its prompt.
    {"diagnostic_after_a_prompt",
     "student-records",
     {},
     {{"ismi : ", "Ali \xc3\x96z\r"}},
     "1. ogrencinin ismi : Ali \xc3\x96z\r\n1. ogrencinin notu : \r\n"
     "student-records: not a number: \"\xc3\x96z\"\r\n",
     1},
    {"diagnostic_after_a_typed_line",
     "console-probe",
     {"pName: ", "D"},
     {{"Name: ", "abc\r"}},
     "Name: abc\r\nconsole-probe: not a number: \"abc\"\r\n",
     1},
    // Ctrl-D hands over a line without its line break: the echo leaves the cursor inside it.
    {"diagnostic_after_ctrl_d_inside_a_line",
     "console-probe",
     {"pName: ", "D"},
     {{"Name: ", "abc\x04"}},
     "Name: abc\r\nconsole-probe: not a number: \"abc\"\r\n",
     1,
     {},
     wine_cannot::end_input_with_ctrl_d},
    {"warning_after_ctrl_d_inside_a_line",
     "console-probe",
     {"pName: ", "w4"},
     {{"Name: ", "abcdef\x04\x04"}},
     "Name: abcdef\r\nconsole-probe: word too long, cut to 3 characters\r\nw stored abc\\0\r\n",
     0,
     {},
     wine_cannot::end_input_with_ctrl_d},
    // A line typed ahead was echoed before the prompt that then came: the cursor is after the prompt.
    // A Windows console echoes a line typed ahead only as a read takes it, after the prompt.
    {"diagnostic_after_a_line_typed_ahead",
     "console-probe",
     {"s300", "pName: ", "D"},
     {{"", "abc\r"}},
     "abc\r\nName: \r\nconsole-probe: not a number: \"abc\"\r\n",
     1,
     "Name: abc\r\nconsole-probe: not a number: \"abc\"\r\n"},
    // Output after a line that Ctrl-D ended, without a line break, starts on a line of its own.
    {"output_after_ctrl_d_inside_a_line",
     "sum-until-zero",
     {},
     {{"number:", "9\r"}, {"9\r\nEnter a number:", "4\x04\x04"}},
     "Enter a number:9\r\n9\r\nEnter a number:4\r\n13\r\nEnter a number:\r\n",
     0,
     {},
     wine_cannot::end_input_with_ctrl_d},
    {"text_after_ctrl_d_inside_a_line",
     "text-length",
     {},
     {{"text:", "abc\x04\x04"}},
     "Enter a text:abc\r\nLength ofabc\r\n : 3\r\n",
     0,
     {},
     wine_cannot::end_input_with_ctrl_d},
    {"result_after_ctrl_d_inside_a_line",
     "digit-counter",
     {},
     {{"number : ", "123\x04\x04"}},
     "Enter a number : 123\r\nBasamak Sayisi : 3\r\n",
     0,
     {},
     wine_cannot::end_input_with_ctrl_d},
    {"last_line_ended_at_exit", "console-probe", {"pdone"}, {}, "done\r\n"},
    {"result_ended_at_exit",
     "uppercase-converter",
     {},
     {{"text : ", "a\r"}},
     "Please enter a text : a\r\nA\r\n"},
    {"ended_line_left_as_it_is", "console-probe", {"pdone\n"}, {}, "done\r\n"},
    // The results end inside a line; the Enter that the final read waits for ends it.
    {"typed_line_break_ends_the_line",
     "character-counter",
     {},
     {{"sentence : ", "iki uc\r"}, {"space(s)", "\r"}},
     "\r\nEnter a sentence : iki uc\r\n\r\n6character(s)\r\n1space(s)\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Terminal, Manners, testing::ValuesIn(manners),
                         [](const auto& info) { return info.param.name; });

TEST(Terminal, PromptIsShownBeforeTheReadWaits)
{
    terminal t("console-probe", {"pName: ", "l10"});
    EXPECT_TRUE(t.wait_for("Name: "));
    t.type("Ali\n");
    EXPECT_TRUE(t.finish().exited(0));
}

}  // namespace
