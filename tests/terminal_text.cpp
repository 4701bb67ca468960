// The text programs on a terminal, and how they write their output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace support;

// The rest of the letter line is dropped on a terminal too, where the line arrives whole. The
// last result ends no line: on the terminal the library ends it as the program exits.
TEST(LetterCounter, CyclesOnATerminal)
{
    terminal t("letter-counter");
    ASSERT_TRUE(t.wait_for("Enter a sentence : "));
    t.type("bir iki uc\n");
    ASSERT_TRUE(t.wait_for("Enter a letter : "));
    t.type("ix\n");
    ASSERT_TRUE(t.wait_for("kullanilmaktadir.\r\nEnter a sentence : ")) << t.screen();
    EXPECT_TRUE(t.still_running_after(100ms));
    t.type("10 20 30\n");
    ASSERT_TRUE(t.wait_for("10 20 30\r\n\r\nEnter a letter : ")) << t.screen();
    t.type("0\n");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out,
              "\r\nEnter a sentence : bir iki uc\r\n\r\nEnter a letter : ix\r\n"
              "Girilen cumlede i karakteri 3 kez kullanilmaktadir."
              "\r\nEnter a sentence : 10 20 30\r\n\r\nEnter a letter : 0\r\n"
              "Girilen cumlede 0 karakteri 3 kez kullanilmaktadir.\r\n");
}

// A letter ended by Ctrl-D instead of Enter leaves no rest of its line to come: the discard
// drops what was typed before it and never waits, so the next sentence typed is read.
TEST(LetterCounter, LetterEndedByCtrlDKeepsTheNextSentence)
{
    SKIP_UNDER_WINE(wine_cannot::end_input_with_ctrl_d);
    terminal t("letter-counter");
    ASSERT_TRUE(t.wait_for("Enter a sentence : "));
    t.type("bir iki uc\r");
    ASSERT_TRUE(t.wait_for("Enter a letter : "));
    t.type("i\x04");
    ASSERT_TRUE(t.wait_for("kullanilmaktadir.\r\nEnter a sentence : ")) << t.screen();
    t.type("10 20 30\r");
    ASSERT_TRUE(t.wait_for("10 20 30\r\n\r\nEnter a letter : ")) << t.screen();
    t.type("0\r");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out,
              "\r\nEnter a sentence : bir iki uc\r\n\r\nEnter a letter : i\r\n"
              "Girilen cumlede i karakteri 3 kez kullanilmaktadir."
              "\r\nEnter a sentence : 10 20 30\r\n\r\nEnter a letter : 0\r\n"
              "Girilen cumlede 0 karakteri 3 kez kullanilmaktadir.\r\n");
}

TEST(CharacterCounter, WaitsForEnterAfterItsResults)
{
    terminal t("character-counter");
    ASSERT_TRUE(t.wait_for("Enter a sentence : "));
    t.type("iki uc\n");
    ASSERT_TRUE(t.wait_for("1space(s)"));
    EXPECT_TRUE(t.still_running_after(200ms)) << "ended before Enter";
    t.type("\n");
    EXPECT_TRUE(t.finish().exited(0));
}

TEST(WordInitials, WaitsForOneKeyWithoutEchoOrEnter)
{
    terminal t("word-initials");
    ASSERT_TRUE(t.wait_for("Please enter a text : "));
    t.type("bugun hava\n");
    ASSERT_TRUE(t.wait_for("bh"));
    EXPECT_TRUE(t.still_running_after(200ms)) << "ended before a key";
    t.type("q");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    EXPECT_EQ(got.out, "Please enter a text : bugun hava\r\nbh\r\n");  // the line ended at exit
    EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
}

// A paste of a line and more, as one piece: the initials come, and the wait takes a key pressed
// after them, not the rest of the paste.
TEST(WordInitials, APasteDoesNotEndTheWait)
{
    terminal t("word-initials");
    ASSERT_TRUE(t.wait_for("Please enter a text : "));
    t.type("bir iki \xc3\xbc\xc3\xa7\nxyz\n");
    ASSERT_TRUE(t.wait_for("bi\xc3\xbc")) << t.screen();
    EXPECT_TRUE(t.still_running_after(200ms)) << "the rest of the paste ended the wait";
    t.type("q");
    const outcome got = t.finish();
    EXPECT_TRUE(got.exited(0));
    // The rest of the paste was echoed as it came, but not read. A Windows console echoes a line
    // only as it is read: there it never shows.
    EXPECT_EQ(got.out, windows_programs()
                           ? "Please enter a text : bir iki \xc3\xbc\xc3\xa7\r\nbi\xc3\xbc\r\n"
                           : "Please enter a text : bir iki \xc3\xbc\xc3\xa7\r\nxyz\r\nbi\xc3\xbc\r\n");
}

// What a program writes on its standard output, one string per write call: its standard output is
// a packet socket, which keeps each write a message of its own.
std::vector<std::string> writes_of(const std::string& program, const std::string& input, int& status)
{
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    if (::pipe2(in.data(), O_CLOEXEC) != 0 ||
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, out.data()) != 0) {
        ADD_FAILURE() << "no pipe or socket";
        return {};
    }
    // Small enough for the pipe to hold it all before the program starts.
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    const pid_t pid = start_program(program, {}, in[0], out[1], STDERR_FILENO);
    ::close(in[0]);
    ::close(out[1]);
    std::vector<std::string> writes;
    std::string message(1 << 17, '\0');
    pollfd ready{out[0], POLLIN, 0};
    while (::poll(&ready, 1, 10000) == 1) {
        const ssize_t got = ::recv(out[0], message.data(), message.size(), 0);
        if (got <= 0) {
            break;
        }
        writes.emplace_back(message.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int how = 0;
    ::waitpid(pid, &how, 0);
    status = WIFEXITED(how) ? WEXITSTATUS(how) : -1;
    return writes;
}

// The prompt goes out before the read waits; the 99 copies all go out together at the end.
TEST(NameRepeater, WritesItsCopiesInOneGo)
{
    int status = -1;
    const std::vector<std::string> writes = writes_of("name-repeater", "Ali\n", status);
    EXPECT_EQ(status, 0);
    std::string copies;
    for (int i = 0; i < 99; ++i) {
        copies += "\nAli";
    }
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[0], "Enter your name:");
    EXPECT_EQ(writes[1], copies);
}

}  // namespace
