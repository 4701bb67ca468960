// The library's own Windows-1254 table, held against the system's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "codepage.hpp"

namespace {

// The UTF-8 form iconv gives for one Windows-1254 byte, or "" if it has none.
std::string iconv_utf8(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1254");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's own value for failure
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* from = in;
    char* to = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    const std::size_t done = iconv(cd, &from, &in_left, &to, &out_left);
    iconv_close(cd);
    return done == static_cast<std::size_t>(-1) ? "" : std::string(out, to);
}

std::string ours(unsigned char byte)
{
    char out[3];
    return {out, console::codepage::to_utf8(byte, out)};
}

std::string decoded(std::string text, bool complete = true)
{
    const auto result = console::codepage::decode_utf8(text.data(), text.size(), complete);
    return text.substr(0, result.written);
}

TEST(Codepage, AgreesWithIconvOnAllBytes)
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string expected = iconv_utf8(byte);
        SCOPED_TRACE(b);
        if (expected.empty()) {
            EXPECT_EQ(ours(byte), std::string(1, static_cast<char>(byte))) << "undefined: unchanged";
        } else {
            EXPECT_EQ(ours(byte), expected);
            EXPECT_EQ(decoded(expected), std::string(1, static_cast<char>(byte))) << "round trip";
        }
    }
}

TEST(Codepage, CharactersItLacksBecomeQuestionMarks)
{
    EXPECT_EQ(decoded("✓ 😀 Ð ý"), "? ? ? ?");
    // Three-byte forms at both ends of their lead bytes: Devanagari's अ (E0) and the byte order
    // mark (EF).
    EXPECT_EQ(decoded("अ\xef\xbb\xbf."), "??.");
}

TEST(Codepage, InvalidBytesAreTakenAsTheyAre)
{
    // a lone continuation byte, an overlong form, a surrogate, a sequence cut by a plain byte
    EXPECT_EQ(decoded("\x80"), "\x80");
    EXPECT_EQ(decoded("\xc0\xaf"), "\xc0\xaf");
    EXPECT_EQ(decoded("\xed\xa0\x80"), "\xed\xa0\x80");
    EXPECT_EQ(decoded("\xe2\x82x"), "\xe2\x82x");
    // Raw Windows-1254 whose bytes look like the start of a four-byte form: €€€€, ÿ€€€, and the
    // overlong ğ€€€.
    EXPECT_EQ(decoded("\x80\x80\x80\x80"), "\x80\x80\x80\x80");
    EXPECT_EQ(decoded("\xff\x80\x80\x80"), "\xff\x80\x80\x80");
    EXPECT_EQ(decoded("\xf0\x80\x80\x80"), "\xf0\x80\x80\x80");
}

TEST(Codepage, IncompleteSequenceWaitsForItsRest)
{
    std::string text = "a\xc3";
    const auto partial = console::codepage::decode_utf8(text.data(), text.size(), false);
    EXPECT_EQ(partial.written, 1U);
    EXPECT_EQ(partial.consumed, 1U);
    EXPECT_EQ(decoded("a\xc3", true), "a\xc3");
}

}  // namespace
