// The console library's reads, discard, output buffer and diagnostics, driven through its probe
// program over real pipes.
#include <gtest/gtest.h>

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
// had before; a text read as its status and the whole buffer in hexadecimal (# is 23).
const std::vector<probe_case> read_cases = {
    // "%d"
    {"int_leaves_what_follows", {"d", "r"}, "12abc", "d stored 12\nr 616263\n"},
    {"int_skips_blanks_and_lines", {"d", "d"}, " \n\t 5\n\n -6", "d stored 5\nd stored -6\n"},
    {"int_takes_plus_sign", {"d"}, "+42", "d stored 42\n"},
    {"int_extremes", {"d", "d"}, "2147483647 -2147483648", "d stored 2147483647\nd stored -2147483648\n"},
    {"int_just_outside_is_consumed", {"d", "r"}, "2147483648x", "d out_of_range -7\nr 78\n"},
    {"int_far_outside", {"d", "r"}, "-99999999999999999999999 1", "d out_of_range -7\nr 2031\n"},
    {"int_no_digits_leaves_text", {"d", "r"}, "  abc", "d not_a_number -7\nr 616263\n"},
    {"int_lone_sign_left_unread", {"d", "r"}, "- 5", "d not_a_number -7\nr 2d2035\n"},
    {"int_at_end", {"d", "d"}, "7", "d stored 7\nd end_of_input -7\n"},
    {"int_only_blanks_left", {"d"}, "  \n ", "d end_of_input -7\n"},
    {"char_after_int_is_line_break", {"d", "c"}, "12\nx", "d stored 12\nc stored 0a\n"},
    {"hex_is_not_an_int", {"d", "r"}, "0x12", "d stored 0\nr 783132\n"},
    // "%f"
    {"float_forms",
     {"f", "f", "f", "f", "f"},
     "50 61.6 -.5 7. 1e3",
     "f stored 50\nf stored 61.5999985\nf stored -0.5\nf stored 7\nf stored 1000\n"},
    {"float_rounded_once", {"f"}, "56.7", "f stored 56.7000008\n"},
    {"float_exponent_needs_digits", {"f", "r"}, "2e+x", "f stored 2\nr 652b78\n"},
    {"float_leaves_what_follows", {"f", "r"}, "3.5kg", "f stored 3.5\nr 6b67\n"},
    {"float_rejects_words", {"f", "r"}, "inf", "f not_a_number -7\nr 696e66\n"},
    {"float_rejects_nan", {"f"}, "nan", "f not_a_number -7\n"},
    {"float_rejects_hex", {"f", "r"}, "0x1p3", "f not_a_number -7\nr 3078317033\n"},
    {"float_lone_point", {"f", "r"}, ".x", "f not_a_number -7\nr 2e78\n"},
    {"float_out_of_range", {"f", "r"}, "1e39 2", "f out_of_range -7\nr 2032\n"},
    {"float_at_end", {"f"}, "", "f end_of_input -7\n"},
    // "%s"
    {"word_skips_blanks", {"w10", "r"}, "\n  ali veli", "w stored 616c6900232323232323\nr 2076656c69\n"},
    {"word_cut_to_capacity",
     {"w4", "r"},
     "abcdefg h",
     "w stored 61626300\nr 2068\n",
     0,
     "console-probe: word too long, cut to 3 characters\n"},
    {"word_cut_quietly", {"W2", "W2"}, "apple banana", "W stored 6100\nW stored 6200\n"},
    {"word_at_end", {"w10"}, " \n", "w end_of_input\n"},
    // "%c"
    {"char_takes_blanks", {"c", "c", "c"}, " \na", "c stored 20\nc stored 0a\nc stored 61\n"},
    {"char_at_end", {"c"}, "", "c end_of_input 23\n"},
    // line read
    {"line_keeps_blanks",
     {"l10", "l10"},
     "a b\n\n",
     "l stored 61206200232323232323\nl stored 00232323232323232323\n"},
    {"line_cut_to_capacity",
     {"l4", "l4"},
     "abcdef\nxy\n",
     "l stored 61626300\nl stored 78790023\n",
     0,
     "console-probe: line too long, cut to 3 characters\n"},
    {"line_exactly_full", {"l4", "l4"}, "abc\nd\n", "l stored 61626300\nl stored 64002323\n"},
    {"line_without_line_break", {"l10", "l10"}, "end", "l stored 656e6400232323232323\nl end_of_input\n"},
    {"line_after_int_is_empty", {"d", "l4"}, "5\nrest\n", "d stored 5\nl stored 00232323\n"},
    {"line_keeps_zero_byte", {"l10"}, std::string("a\0b\n", 4), "l stored 61006200232323232323\n"},
    // getchar
    {"get_char_and_end", {"g", "g", "g"}, "\xff", "g 255\ng -1\ng -1\n"},
    // The plain reads end the program with status 1 and say why.
    {"plain_int_not_a_number",
     {"pbefore ", "D", "pnever"},
     "abc",
     "before ",
     1,
     "console-probe: not a number\n"},
    {"plain_int_out_of_range", {"D"}, "4294967296", "", 1, "console-probe: number out of range\n"},
    {"plain_int_at_end", {"D"}, "", "", 1, "console-probe: unexpected end of input\n"},
    {"plain_float_not_a_number", {"F"}, "-", "", 1, "console-probe: not a number\n"},
    // Discard drops the rest of the line the last read stopped in, and nothing at a line's start.
    {"discard_rest_of_line",
     {"c", "x", "l10"},
     "abc\ndef\n",
     "c stored 61\nx\nl stored 64656600232323232323\n"},
    {"discard_at_line_start", {"l4", "x", "l4"}, "ab\ncd\n", "l stored 61620023\nx\nl stored 63640023\n"},
    {"discard_at_start", {"x", "l4"}, "ab\n", "x\nl stored 61620023\n"},
    {"discard_after_line_break_char", {"c", "x", "l4"}, "\nab\n", "c stored 0a\nx\nl stored 61620023\n"},
    {"discard_at_end", {"c", "x", "c"}, "ab", "c stored 61\nx\nc end_of_input 23\n"},
    // Skipping a line drops it from where the last read stopped, also at the line's start.
    {"skip_line_after_failed_read",
     {"d", "d", "n", "d"},
     "5\nabc 7\n8\n",
     "d stored 5\nd not_a_number -7\nn\nd stored 8\n"},
    {"skip_line_at_end", {"n", "g"}, "abc", "n\ng -1\n"},
    // The key wait consumes nothing when standard input is not a terminal.
    {"key_wait_on_pipe", {"k", "g"}, "q", "k\ng 113\n"},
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
    EXPECT_EQ(got.out, "l stored 78787878787878787800\nl stored 6e657874002323232323\n");
    EXPECT_EQ(got.err, "console-probe: line too long, cut to 9 characters\n");
    EXPECT_TRUE(got.exited(0));
}

// A real longer than the input buffer once made the read take the full buffer for the end of
// input, so that the reads after it found nothing.
TEST(Reads, LongRealIsOutOfRangeAndWhatFollowsStaysReadable)
{
    const std::string input = std::string(1 << 20, '1') + " 5 " + std::string(600, '0') + "1.5\n";
    const outcome got = probe({"f", "d", "f"}, input);
    EXPECT_EQ(got.out, "f out_of_range -7\nd stored 5\nf stored 1.5\n");
    EXPECT_TRUE(got.exited(0));
}

TEST(Reads, UnicodeIsDecodedBeforeAnyReadSeesIt)
{
    // ışık is four characters; € and ü are one each; ✓ is not in the code page; an invalid byte
    // and raw Windows-1254 are taken as they are.
    const outcome got = probe({"l10", "l10", "l10"}, "ışık\n€ü✓\n\xfc\xc3(\n");
    EXPECT_EQ(got.out,
              "l stored fdfefd6b002323232323\n"
              "l stored 80fc3f00232323232323\n"
              "l stored fcc32800232323232323\n");
}

TEST(Reads, SequenceSplitAcrossWritesIsOneCharacter)
{
    session s("console-probe", {"c", "c"});
    s.send("\xc3");
    ASSERT_TRUE(s.still_running_after(100ms));
    s.send("\xbc!");
    const outcome got = s.finish();
    EXPECT_EQ(got.out, "c stored fc\nc stored 21\n");
}

TEST(Output, IsEncodedAsUtf8)
{
    // 0xFC is ü, 0xFD ı, 0x80 €; 0x81 has no character and goes out unchanged.
    const outcome got = probe({"h427567fc6e20fd20802081"}, "");
    EXPECT_EQ(got.out, "Bugün ı € \x81");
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
    EXPECT_EQ(got.out, "Name: l stored 416c6900232323232323\nAge: d stored 7\n");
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
        const outcome got = run("console-probe", "", {.arguments = {"pnumber: ", "d"}, .input = source});
        EXPECT_TRUE(got.exited(1)) << "status " << got.status;
        EXPECT_EQ(got.out, "number: ");
        EXPECT_TRUE(got.err.starts_with("console-probe: cannot read input: ")) << got.err;
        EXPECT_GT(got.err.size(), std::string_view("console-probe: cannot read input: \n").size()) << got.err;
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
    }
}

TEST(Output, WriteFailureBeforeAReadEndsTheProgram)
{
    const outcome got = run("console-probe", "5\n",
                            {.output = output_to::full_device, .arguments = {"pprompt", "d", "pafter"}});
    EXPECT_TRUE(got.exited(1));
    EXPECT_EQ(got.err, "console-probe: write error: No space left on device\n");
}

}  // namespace
