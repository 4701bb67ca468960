#include "dialogue.hpp"

#include "run.hpp"

#include <algorithm>
#include <cstdio>

namespace support {

namespace {

// What was typed, one line of input a line, for a failure message: an input that does not end
// with a line break says so, and bytes that do not show are written as \xHH.
std::string typed_lines(const std::string& input)
{
    if (input.empty()) {
        return "  (nothing: input closed at once)\n";
    }
    std::string text = "  | ";
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c == '\n') {
            text += i + 1 < input.size() ? "\n  | " : "\n";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    if (input.back() != '\n') {
        text += "   (then input ends, without a line break)\n";
    }
    return text;
}

}  // namespace

void expect_dialogue(const dialogue& row)
{
    const outcome got = run(row.program, row.input);
    // Every failure below shows what was typed beside what was expected and what came.
    SCOPED_TRACE(row.program + " was typed:\n" + typed_lines(row.input));
    EXPECT_FALSE(got.timed_out) << row.program << " did not end";
    EXPECT_EQ(got.signal, 0) << row.program << " was ended by a signal";
    EXPECT_EQ(got.out, row.output)
        << "standard output: got.out is what the program wrote, row.output what the row expects";
    EXPECT_EQ(got.err, row.error)
        << "standard error: got.err is what the program wrote, row.error what the row expects";
    EXPECT_EQ(got.status, row.status) << "exit status: got.status is the program's, row.status the row's";
}

std::string dialogue_name(const testing::TestParamInfo<dialogue>& info)
{
    std::string program = info.param.program;
    std::replace(program.begin(), program.end(), '-', '_');
    const std::string& name = info.param.name;
    if (name == program || name.rfind(program + "_", 0) == 0) {
        return name;
    }
    return program + "_" + name;
}

void PrintTo(const dialogue& row, std::ostream* out)
{
    *out << row.program << " / " << row.name;
}

}  // namespace support
