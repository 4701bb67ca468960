// Terminal faults across all programs: each runs in a pseudo-terminal with its valid script typed,
// but for its key waits. Whatever it then waits on (a key, a line, the next number), SIGTERM, SIGHUP
// and SIGQUIT end it there and Ctrl-C either ends it or is taken as the key; a program that ends
// with its script ends by itself. Either way the terminal is left with the settings it had before
// the program started.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "support/run.hpp"
#include "support/scripts.hpp"

namespace {

using namespace support;

constexpr int ctrl_c = 0;  // in the list of faults: Ctrl-C typed instead of a signal sent
constexpr int faults[] = {SIGTERM, SIGHUP, SIGQUIT, ctrl_c};

struct program_case {
    script s;
};

void PrintTo(const program_case& c, std::ostream* out)
{
    *out << c.s.program;
}

std::vector<program_case> all_programs()
{
    std::vector<program_case> all;
    for (const script& s : all_scripts()) {
        all.push_back({s});
    }
    return all;
}

// Whether the program waits once its script is typed: at a key wait, which is not typed here, or
// where its script says so.
bool waits_after(const script& s)
{
    return s.waits_after || (!s.lines.empty() && s.lines.back().as == reads::key);
}

class TerminalFaults : public testing::TestWithParam<program_case> {};

TEST_P(TerminalFaults, LeaveTheSettingsAsTheyWere)
{
    const script& s = GetParam().s;
    for (const int fault : faults) {
        SCOPED_TRACE(fault == ctrl_c ? std::string("Ctrl-C") : "signal " + std::to_string(fault));
        terminal t(s.program);
        for (const typed& line : s.lines) {
            if (line.as != reads::key) {
                t.type(line.text + "\r");
            }
        }
        if (!waits_after(s)) {
            // Nothing waits for a fault to meet. Its end is the event waited for; the bound is only
            // against a program that never ends, however busy the machine (wine starts several
            // processes for one program).
            const outcome got = t.finish(120s);
            ASSERT_FALSE(got.timed_out) << "did not end after its script: " << got.out;
            EXPECT_TRUE(got.exited(0)) << got.out;
            EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
            return;
        }
        SKIP_UNDER_WINE(wine_cannot::pass_signals);
        // A moment for it to reach its wait; one that waits is still there however slow it is.
        if (!t.still_running_after(200ms)) {
            const outcome got = t.finish(5s);
            FAIL() << "ended, though its script leaves it waiting (status " << got.status << ", signal "
                   << got.signal << "): " << got.out;
        }
        if (fault == ctrl_c) {
            t.type("\x03");
        } else {
            t.send_signal(fault);
        }
        const outcome got = t.finish(5s);
        ASSERT_FALSE(got.timed_out) << "did not end: " << got.out;
        if (fault == ctrl_c) {
            EXPECT_TRUE(got.exited(0) || got.signal == SIGINT)
                << "status " << got.status << " signal " << got.signal;
        } else {
            EXPECT_EQ(got.signal, fault);
        }
        EXPECT_TRUE(same_settings(t.settings(), t.settings_before()));
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, TerminalFaults, testing::ValuesIn(all_programs()),
                         [](const auto& info) {
                             std::string name = info.param.s.program;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
