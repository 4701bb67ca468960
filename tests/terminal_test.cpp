// The key wait and the input discard on a real terminal: a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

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
    EXPECT_EQ(got.out, "waitingk\r\ndonez\r\nc stored 7a\r\n");
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

const key_case keys[] = {
    {"letter", "q"},
    {"enter", "\r"},
    {"umlaut", "ü"},
    {"three_byte_character", "€"},
    {"arrow", "\x1b[A"},
    {"function_key", "\x1b[15~"},
    {"ctrl_c", "\x03", wine_cannot::take_ctrl_c},
    {"ctrl_backslash", "\x1c", wine_cannot::take_ctrl_backslash},
};

INSTANTIATE_TEST_SUITE_P(Terminal, KeyWait, testing::ValuesIn(keys),
                         [](const auto& info) { return info.param.name; });

TEST(KeyWait, CharactersAlreadyReadStayPending)
{
    terminal t("console-probe", {"c", "pwaiting", "k", "c", "c"});
    t.type("ab\n");
    ASSERT_TRUE(t.wait_for("waiting"));
    EXPECT_TRUE(t.still_running_after(100ms));
    t.type("x");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("c stored 62\r\nc stored 0a"), std::string::npos) << got.out;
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

TEST(Discard, DropsTypeAheadOnATerminal)
{
    terminal t("console-probe", {"l10", "s400", "x", "pready", "l10"});
    t.type("first\n");
    t.type("ahead\n");
    ASSERT_TRUE(t.wait_for("ready"));
    t.type("last\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_NE(got.out.find("readylast\r\nl stored 6c617374"), std::string::npos) << got.out;
}

TEST(Discard, DropsTheRestOfTheLetterLineOnATerminal)
{
    terminal t("console-probe", {"c", "x", "pready", "l10"});
    t.type("abc\n");
    ASSERT_TRUE(t.wait_for("ready"));
    t.type("next\n");
    const outcome got = t.finish();
    EXPECT_NE(got.out.find("l stored 6e657874"), std::string::npos) << got.out;
}

TEST(Terminal, PromptIsShownBeforeTheReadWaits)
{
    terminal t("console-probe", {"pName: ", "l10"});
    EXPECT_TRUE(t.wait_for("Name: "));
    t.type("Ali\n");
    EXPECT_TRUE(t.finish().exited(0));
}

}  // namespace
