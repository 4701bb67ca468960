// Writes the dialogue tables as JSON, for the browser tests of the web build: the tables'
// own sources are built in, and their tests run, with a support::expect_dialogue that records
// each row instead of running its program. Every byte string is written with each byte as the
// character of the same value (\u0000 to \u00ff), so that bytes that are not UTF-8 come through.
//
// The three functions below take the place of tests/support/dialogue.cpp, which the linker then
// leaves out of the test-support library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/dialogue.hpp"

namespace {

std::string rows;

std::string quoted(const std::string& bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace

namespace support {

void expect_dialogue(const dialogue& row)
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    rows += rows.empty() ? "[\n" : ",\n";
    rows += "{\"test\": " + quoted(std::string(test.test_suite_name()) + "." + test.name()) +
            ", \"program\": " + quoted(row.program) + ", \"input\": " + quoted(row.input) +
            ", \"output\": " + quoted(row.output) + ", \"status\": " + std::to_string(row.status) +
            ", \"error\": " + quoted(row.error) + "}";
}

std::string dialogue_name(const testing::TestParamInfo<dialogue>& info)
{
    return info.param.name;
}

void PrintTo(const dialogue& row, std::ostream* out)
{
    *out << row.program << " / " << row.name;
}

}  // namespace support

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    int gtest_argc = 1;
    testing::InitGoogleTest(&gtest_argc, argv);
    GTEST_FLAG_SET(filter, "*.Dialogue/*");
    GTEST_FLAG_SET(brief, true);
    if (RUN_ALL_TESTS() != 0 || rows.empty()) {
        return 1;
    }
    rows += "\n]\n";
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr || std::fputs(rows.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
