// The console library's reads, discard, output buffer and diagnostics, driven through its probe
// program over real pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/run.hpp"

namespace {

using namespace support;

struct probe_case {
    std::string name;
    std::vector<std::string> operations;
    std::string input;
    std::string output;
    int status = 0;
    std::string error = {};
};

void PrintTo(const probe_case& c, std::ostream* out)
{
    *out << c.name;
}

outcome probe(const std::vector<std::string>& operations, std::string_view input)
{
    return run("console-probe", input, {.arguments = operations});
}

class Reads : public testing::TestWithParam<probe_case> {};

TEST_P(Reads, DoWhatTheyPromise)
{
    const probe_case& c = GetParam();
    const outcome got = probe(c.operations, c.input);
    EXPECT_EQ(got.out, c.output);
    EXPECT_EQ(got.err, c.error);
    EXPECT_TRUE(got.exited(c.status)) << "status " << got.status << " signal " << got.signal;
}

// The probe reports an int read as "d <status> <value>", a failed one keeping the value -7 it
// had before; a text read as its status and the whole buffer, escaped as tests/probe
// says (a zero byte shows as \0, the buffer's untouched # as they are).
const std::vector<probe_case> read_cases = {
    // "%d"
    {"int_leaves_what_follows", {"d", "r"}, "12abc", "d stored 12\nr abc\n"},
    {"int_skips_blanks_and_lines", {"d", "d"}, " \n\t 5\n\n -6", "d stored 5\nd stored -6\n"},
    {"int_takes_plus_sign", {"d"}, "+42", "d stored 42\n"},
    {"int_extremes", {"d", "d"}, "2147483647 -2147483648", "d stored 2147483647\nd stored -2147483648\n"},
    {"int_just_outside_is_consumed", {"d", "r"}, "2147483648x", "d out_of_range -7\nr x\n"},
    {"int_far_outside", {"d", "r"}, "-99999999999999999999999 1", "d out_of_range -7\nr  1\n"},
    {"int_no_digits_leaves_text", {"d", "r"}, "  abc", "d not_a_number -7\nr abc\n"},
    {"int_lone_sign_left_unread", {"d", "r"}, "- 5", "d not_a_number -7\nr - 5\n"},
    {"int_at_end", {"d", "d"}, "7", "d stored 7\nd end_of_input -7\n"},
    {"int_only_blanks_left", {"d"}, "  \n ", "d end_of_input -7\n"},
    {"char_after_int_is_line_break", {"d", "c"}, "12\nx", "d stored 12\nc stored \\n\n"},
    {"hex_is_not_an_int", {"d", "r"}, "0x12", "d stored 0\nr x12\n"},
    // "%f"
    {"float_forms",
     {"f", "f", "f", "f", "f"},
     "50 61.6 -.5 7. 1e3",
     "f stored 50\nf stored 61.5999985\nf stored -0.5\nf stored 7\nf stored 1000\n"},
    {"float_rounded_once", {"f"}, "56.7", "f stored 56.7000008\n"},
    {"float_exponent_needs_digits", {"f", "r"}, "2e+x", "f stored 2\nr e+x\n"},
    {"float_leaves_what_follows", {"f", "r"}, "3.5kg", "f stored 3.5\nr kg\n"},
    {"float_rejects_words", {"f", "r"}, "inf", "f not_a_number -7\nr inf\n"},
    {"float_rejects_nan", {"f"}, "nan", "f not_a_number -7\n"},
    {"float_rejects_hex", {"f", "r"}, "0x1p3", "f not_a_number -7\nr 0x1p3\n"},
    {"float_rejects_upper_hex", {"f", "r"}, "0X1P3", "f not_a_number -7\nr 0X1P3\n"},
    {"float_lone_point", {"f", "r"}, ".x", "f not_a_number -7\nr .x\n"},
    {"float_out_of_range", {"f", "r"}, "1e39 2", "f out_of_range -7\nr  2\n"},
    {"float_at_end", {"f"}, "", "f end_of_input -7\n"},
    // "%s"
    {"word_skips_blanks", {"w10", "r"}, "\n  ali veli", "w stored ali\\0######\nr  veli\n"},
    {"word_cut_to_capacity",
     {"w4", "r"},
     "abcdefg h",
     "w stored abc\\0\nr  h\n",
     0,
     "console-probe: word too long, cut to 3 characters\n"},
    {"word_cut_quietly", {"W2", "W2"}, "apple banana", "W stored a\\0\nW stored b\\0\n"},
    {"word_at_end", {"w10"}, " \n", "w end_of_input\n"},
    // "%c"
    {"char_takes_blanks", {"c", "c", "c"}, " \na", "c stored  \nc stored \\n\nc stored a\n"},
    {"char_at_end", {"c"}, "", "c end_of_input #\n"},
    // line read
    {"line_keeps_blanks", {"l10", "l10"}, "a b\n\n", "l stored a b\\0######\nl stored \\0#########\n"},
    {"line_cut_to_capacity",
     {"l4", "l4"},
     "abcdef\nxy\n",
     "l stored abc\\0\nl stored xy\\0#\n",
     0,
     "console-probe: line too long, cut to 3 characters\n"},
    {"line_exactly_full", {"l4", "l4"}, "abc\nd\n", "l stored abc\\0\nl stored d\\0##\n"},
    {"line_without_line_break", {"l10", "l10"}, "end", "l stored end\\0######\nl end_of_input\n"},
    {"line_after_int_is_empty", {"d", "l4"}, "5\nrest\n", "d stored 5\nl stored \\0###\n"},
    {"line_keeps_zero_byte", {"l10"}, std::string("a\0b\n", 4), "l stored a\\0b\\0######\n"},
    // getchar
    {"get_char_and_end", {"g", "g", "g"}, "\xff", "g 255\ng -1\ng -1\n"},
    // The plain reads end the program with status 1 and say why, quoting the rejected text: the
    // word left unread, or the number's characters, in UTF-8 and cut after 20 characters.
    {"plain_int_not_a_number",
     {"pbefore ", "D", "pnever"},
     "abc def",
     "before ",
     1,
     "console-probe: not a number: \"abc\"\n"},
    {"plain_int_out_of_range",
     {"D"},
     " \n4294967296 7",
     "",
     1,
     "console-probe: number out of range: \"4294967296\"\n"},
    {"plain_int_at_end", {"D"}, "", "", 1, "console-probe: unexpected end of input\n"},
    {"plain_float_not_a_number", {"F"}, "-", "", 1, "console-probe: not a number: \"-\"\n"},
    {"plain_float_out_of_range",
     {"F"},
     "-1e+400x",
     "",
     1,
     "console-probe: number out of range: \"-1e+400\"\n"},
    {"rejected_turkish_word",
     {"D"},
     "\xc3\x96z \xc4\xb1",
     "",
     1,
     "console-probe: not a number: \"\xc3\x96z\"\n"},
    {"rejected_word_of_twenty",
     {"D"},
     "abcdefghijklmnopqrst\n",
     "",
     1,
     "console-probe: not a number: \"abcdefghijklmnopqrst\"\n"},
    {"rejected_word_cut",
     {"D"},
     "abcdefghijklmnopqrstu\n",
     "",
     1,
     "console-probe: not a number: \"abcdefghijklmnopqrst\"...\n"},
    {"rejected_number_cut",
     {"D"},
     "-100000000000000000000000000000",
     "",
     1,
     "console-probe: number out of range: \"-1000000000000000000\"...\n"},
    {"rejected_control_characters",
     {"F"},
     "\x1b[2J\x01\x7f",
     "",
     1,
     "console-probe: not a number: \"?[2J??\"\n"},
    // Discard drops the rest of the line the last read stopped in, and nothing at a line's start.
    {"discard_rest_of_line", {"c", "x", "l10"}, "abc\ndef\n", "c stored a\nx\nl stored def\\0######\n"},
    {"discard_at_line_start", {"l4", "x", "l4"}, "ab\ncd\n", "l stored ab\\0#\nx\nl stored cd\\0#\n"},
    {"discard_at_start", {"x", "l4"}, "ab\n", "x\nl stored ab\\0#\n"},
    {"discard_after_line_break_char", {"c", "x", "l4"}, "\nab\n", "c stored \\n\nx\nl stored ab\\0#\n"},
    {"discard_at_end", {"c", "x", "c"}, "ab", "c stored a\nx\nc end_of_input #\n"},
    // Skipping a line drops it from where the last read stopped, also at the line's start.
    {"skip_line_after_failed_read",
     {"d", "d", "n", "d"},
     "5\nabc 7\n8\n",
     "d stored 5\nd not_a_number -7\nn\nd stored 8\n"},
    {"skip_line_at_end", {"n", "g"}, "abc", "n\ng -1\n"},
    // The key wait consumes nothing when standard input is not a terminal.
    {"key_wait_on_pipe", {"k", "g"}, "q", "k\ng 113\n"},
    // A decimal written with a comma, as in Turkish, is pointed out; another comma is not.
    {"decimal_comma_pointed_out",
     {"F", "F"},
     "55,5",
     "F 55\n",
     1,
     "console-probe: not a number: \",5\" (decimals are written with a point)\n"},
    {"decimal_comma_in_an_int_read",
     {"D"},
     ",25",
     "",
     1,
     "console-probe: not a number: \",25\" (decimals are written with a point)\n"},
    {"comma_without_a_digit", {"D"}, ",x", "", 1, "console-probe: not a number: \",x\"\n"},
    {"lone_comma", {"D"}, ",", "", 1, "console-probe: not a number: \",\"\n"},
    // 25 three-byte characters: cut after 20 of them, each quoted whole.
    {"rejected_number_of_euro_signs_cut",
     {"D"},
     [] {
         std::string euros;
         for (int i = 0; i < 25; ++i) {
             euros += "\xe2\x82\xac";
         }
         return euros;
     }(),
     "",
     1,
     [] {
         std::string said = "console-probe: not a number: \"";
         for (int i = 0; i < 20; ++i) {
             said += "\xe2\x82\xac";
         }
         said.append("\"...\n");
         return said;
     }()},
};

std::string case_name(const testing::TestParamInfo<probe_case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Console, Reads, testing::ValuesIn(read_cases), case_name);

TEST(Reads, LongLineIsCutAndTheRestDropped)
{
    const std::string input = std::string(1 << 20, 'x') + "\nnext\n";
    const outcome got = probe({"l10", "l10"}, input);
    EXPECT_EQ(got.out, "l stored xxxxxxxxx\\0\nl stored next\\0#####\n");
    EXPECT_EQ(got.err, "console-probe: line too long, cut to 9 characters\n");
    EXPECT_TRUE(got.exited(0));
}

// A real longer than the input buffer once made the read take the full buffer for the end of
// input, so that the reads after it found nothing; one of any length is read by its value.
TEST(Reads, LongRealIsReadByItsValueAndWhatFollowsStaysReadable)
{
    const std::string input = std::string(1 << 20, '1') + " 5 " + std::string(600, '0') + "1.5 0." +
                              std::string(1 << 17, '0') + "25e131074\n";
    const outcome got = probe({"f", "d", "f", "f"}, input);
    EXPECT_EQ(got.out, "f out_of_range -7\nd stored 5\nf stored 1.5\nf stored 25\n");
    EXPECT_TRUE(got.exited(0));
}

TEST(Reads, UnicodeIsDecodedBeforeAnyReadSeesIt)
{
    // ışık is four characters; € and ü are one each; ✓ is not in the code page; an invalid byte
    // and raw Windows-1254 are taken as they are.
    const outcome got = probe({"l10", "l10", "l10"}, "ışık\n€ü✓\n\xfc\xc3(\n");
    EXPECT_EQ(got.out,
              "l stored \\xfd\\xfe\\xfdk\\0#####\n"
              "l stored \\x80\\xfc?\\0######\n"
              "l stored \\xfc\\xc3(\\0######\n");
    // Plain text after a Turkish letter, eight characters and more, in one line read; a
    // character outside the code page whose first byte is EF (the byte order mark), then more.
    const outcome longer = probe({"l100", "l10"},
                                 "ğabcdefghijk ü lmnopqrstu\n\xef\xbb\xbf"
                                 "abcdefgh\n");
    const std::string first = R"(l stored \xf0abcdefghijk \xfc lmnopqrstu\0###)";  // and more #
    EXPECT_EQ(longer.out.substr(0, first.size()), first);
    EXPECT_EQ(longer.out.substr(longer.out.find("\nl ") + 1), "l stored ?abcdefgh\\0\n");
}

TEST(Reads, SequenceSplitAcrossWritesIsOneCharacter)
{
    session s("console-probe", {"c", "c", "c", "c", "c"});
    s.send("\xc3");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("\xbc!a\xc4");  // then after text that came with it
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("\xb1");
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "c stored \\xfc\nc stored !\nc stored a\nc stored \\xfd\nc end_of_input #\n");
}

// A line that comes in pieces, as through a pipe whose writer is slow or across the input
// buffer's end, is read whole.
TEST(Reads, LineSplitAcrossWritesIsOneLine)
{
    session s("console-probe", {"l10", "l10"});
    s.send("ab");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("cd");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("e\nf\n");
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "l stored abcde\\0####\nl stored f\\0########\n");
}

// A number whose sign or exponent comes in one write and the rest in the next is one number, and
// what came with the rest is decoded as ever.
TEST(Reads, NumberSplitAcrossWritesIsOneNumber)
{
    session s("console-probe", {"d", "c", "f", "f"});
    s.send("-");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("12ü -");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send(".5 1e");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("-1\n");
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "d stored -12\nc stored \\xfc\nf stored -0.5\nf stored 0.100000001\n");
}

TEST(Output, IsEncodedAsUtf8)
{
    // 0xFC is ü, 0xFD ı, 0x80 €; 0x81 has no character and goes out unchanged.
    const outcome got = probe({"h427567fc6e20fd20802081"}, "");
    EXPECT_EQ(got.out, "Bugün ı € \x81");
}

// A diagnostic goes through the same encoder as the output: the program's Windows-1254 text
// reaches standard error in UTF-8.
TEST(Diagnostics, AreEncodedAsUtf8)
{
    const outcome got = probe({"v47fc6c20fd"}, "");
    EXPECT_EQ(got.err, "console-probe: Gül ı\n");
    const outcome rejected = probe({"D"}, "Öz\n");
    EXPECT_EQ(rejected.err, "console-probe: not a number: \"Öz\"\n");
}

// %f as this process's C library writes it, on the probe's platform: the same digits on
// Windows as on Linux, rounding included.
TEST(Output, RealsAsTheCLibraryWritesThem)
{
    std::mt19937_64 random(1254);
    std::vector<double> values = {
        0.0,    -0.0,  61.599998474121094,     0.0078125, 0.0234375, 2.5, 3.5, -0.0000004, 0.9999995, 5e-324,
        0x1p63, 1e300, -1.7976931348623157e308};
    for (int i = 0; i < 5000; ++i) {
        // Exponents 2^-80 to 2^70, and short binary fractions, where ties are likely.
        const auto exponent = static_cast<int>(random() % 150) - 80;
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), exponent - 53));
        values.push_back(-static_cast<double>(static_cast<int>(random() % 4000000) - 2000000) / 1024.0 /
                         1024.0);
    }
    std::string words;
    for (const double value : values) {
        char word[24];
        std::snprintf(word, sizeof word, "%llx ",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        words += word;
    }
    for (const char* format :
         {"%f", "%.0f", "%.1f", "%.2f", "%.3f", "%.9f", "%+12.4f|", "%-9.1f|", "%012.2f", "%g"}) {
        std::string expected;
        for (const double value : values) {
            char text[400];
            std::snprintf(text, sizeof text, format, value);
            expected += std::string(text) + '\n';
        }
        const outcome got = probe({std::string("e") + format}, words);
        EXPECT_EQ(got.out, expected) << format;
        EXPECT_TRUE(got.exited(0)) << format;
    }
}

// One print larger than the output buffer, with letters to encode all through it.
TEST(Output, PrintLargerThanTheBufferIsWrittenWhole)
{
    const std::size_t size = 70000;
    std::string operation = "b";
    operation.append(std::to_string(size));
    const outcome got = probe({operation}, "");
    std::string expected;
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 27 == 26) {
            expected.append("\xc3\xbc");
        } else {
            expected.push_back(static_cast<char>('a' + i % 27));
        }
    }
    EXPECT_EQ(got.out.size(), expected.size());
    EXPECT_TRUE(got.out == expected) << "the output differs from what was printed";
    EXPECT_TRUE(got.exited(0));
}

// Runs the probe as `exec -a NAME` does, started by a name that is not its file's, with `input` on
// standard input: its standard error and how it ended.
outcome run_as_named(const std::string& name, const std::vector<std::string>& operations,
                     std::string_view input)
{
    std::string path = program_path("console-probe");
    std::vector<std::string> words = {name};
    words.insert(words.end(), operations.begin(), operations.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int in[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(err[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        for (const int fd : {in[0], in[1], err[0], err[1], null}) {
            ::close(fd);
        }
        ::execv(path.c_str(), argv.data());
        _exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    const ssize_t sent = ::write(in[1], input.data(), input.size());
    EXPECT_EQ(sent, static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    outcome got;
    char chunk[4096];
    for (ssize_t n = 0; (n = ::read(err[0], chunk, sizeof chunk)) > 0;) {
        got.err.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    got.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    got.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    return got;
}

// A program started by a long name still writes its diagnostic as one line of at most 511 bytes:
// the name is shortened, never the message.
TEST(Diagnostics, LongProgramNameIsShortenedNotTheMessage)
{
    if (command_line("console-probe").size() != 1) {
        // A Windows program takes its name from its file, which a Linux file system keeps to 255
        // bytes, and an emulator is started by a name of its own.
        GTEST_SKIP() << "started through a launcher: the program's name cannot be set";
    }
    const std::string message = ": not a number: \"abc\"\n";
    for (const std::size_t length : {300, 495, 540, 600}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const outcome got = run_as_named(name, {"D"}, "abc");
        EXPECT_TRUE(got.exited(1)) << "status " << got.status << ", signal " << got.signal;
        const std::size_t kept = std::min(length, 511 - message.size());
        EXPECT_EQ(got.err, name.substr(0, kept) + message);
    }
}

TEST(Output, PromptIsVisibleWhileTheProgramWaits)
{
    session s("console-probe", {"pName: ", "l10", "pAge: ", "d"});
    EXPECT_TRUE(s.wait_for("Name: "));
    s.send("Ali\n");
    EXPECT_TRUE(s.wait_for("Age: "));
    EXPECT_TRUE(s.still_running_after(50ms));
    s.send("7\n");
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "Name: l stored Ali\\0######\nAge: d stored 7\n");
    EXPECT_TRUE(got.exited(0));
}

TEST(Output, WriteFailureIsReportedWithStatus1)
{
    for (const auto target : {output_to::full_device, output_to::closed}) {
        const outcome got = run("console-probe", "", {.output = target, .arguments = {"phello"}});
        EXPECT_TRUE(got.exited(1)) << "status " << got.status;
        EXPECT_TRUE(got.err.starts_with("console-probe: write error: ")) << got.err;
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
    }
}

// A read that fails is an error, also where the end of input would be taken quietly.
TEST(Input, ReadFailureIsReportedWithStatus1)
{
    for (const auto source : {input_from::directory, input_from::closed}) {
        SCOPED_TRACE(source == input_from::directory ? "a directory" : "closed");
        const outcome got = run("console-probe", "", {.input = source, .arguments = {"pnumber: ", "d"}});
        EXPECT_TRUE(got.exited(1)) << "status " << got.status;
        EXPECT_EQ(got.out, "number: ");
        EXPECT_TRUE(got.err.starts_with("console-probe: cannot read input: ")) << got.err;
        EXPECT_GT(got.err.size(), std::string_view("console-probe: cannot read input: \n").size()) << got.err;
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
    }
}

// Into a pipe whose reader has gone the program ends by SIGPIPE, as every Unix program does
// (unless it was started with SIGPIPE ignored: then its write fails and is reported as above).
TEST(Output, PipeWithoutReaderEndsTheProgramBySigpipe)
{
    if (windows_programs()) {
        GTEST_SKIP() << "Windows has no SIGPIPE: the write fails with \"Broken pipe\", status 1";
    }
    std::vector<std::string> command = command_line("console-probe", {"phello"});
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::close(out[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
        ::dup2(out[1], 1);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(out[1]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGPIPE) << "status " << raw;
}

TEST(Output, WriteFailureBeforeAReadEndsTheProgram)
{
    const outcome got = run("console-probe", "5\n",
                            {.output = output_to::full_device, .arguments = {"pprompt", "d", "pafter"}});
    EXPECT_TRUE(got.exited(1));
    EXPECT_EQ(got.err, "console-probe: write error: No space left on device\n");
}

}  // namespace
