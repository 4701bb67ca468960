// The transcripts on the program pages (docs/programs/<program>.md, and the Turkish pages in
// docs/programs/tr/) against the built programs. Each transcript is run in a pseudo-terminal, as a
// learner would run it: every marked line is typed once the screen shows what the page shows before
// it, so its echo lands where it does on a console, and what the screen shows in the end must be
// the page's transcript, letter for letter. docs/programs/README.md explains the marks.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "screens.hpp"
#include "support/run.hpp"
#include "transcript.hpp"

namespace {

using namespace support;
using console_exercises::compare;
using console_exercises::match;
using console_exercises::row;
using console_exercises::step;
using console_exercises::transcript_error;
using console_exercises::transcript_row;
using console_exercises::without_trailing_blanks;

// The transcript blocks of a page.
std::vector<std::vector<std::string>> blocks_of(const std::filesystem::path& page)
{
    std::ifstream in(page);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool closed = true;
    auto blocks = console_exercises::transcript_blocks(text, &closed);
    EXPECT_TRUE(closed) << page << ": a transcript block is not closed";
    return blocks;
}

// The screen as a page writes it: line breaks alone, where the terminal writes CR LF.
std::string page_form(const std::string& screen)
{
    std::string out;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (!(screen[i] == '\r' && i + 1 < screen.size() && screen[i + 1] == '\n')) {
            out += screen[i];
        }
    }
    return without_trailing_blanks(out);
}

bool in_raw_mode(const terminal& t)
{
    return (t.settings().c_lflag & ICANON) == 0;
}

void run_transcript(const row& page)
{
    terminal t(page.program);
    std::string typed;  // what has been typed so far, for failure messages
    for (const step& s : page.steps) {
        // A key waits for the program's key wait, where the terminal no longer echoes; a line,
        // and the end of input, for the screen to show what the page shows before them.
        bool ready = false;
        if (s.what == step::kind::key) {
            ready = t.wait_until([&] { return in_raw_mode(t); });
        } else {
            t.wait_until([&] { return compare(s.before, page_form(t.screen()), true) != match::partial; });
            ready = compare(s.before, page_form(t.screen()), true) == match::same;
        }
        if (!ready) {
            const outcome got = t.finish(1s);
            ADD_FAILURE() << "the program did not wait where the page shows it\ntyped so far:\n"
                          << typed << "\nthe page shows before that:\n"
                          << s.before << "\nthe screen shows:\n"
                          << page_form(got.out);
            return;
        }
        t.type(s.text);
        typed += s.what == step::kind::line ? s.text : s.what == step::kind::key ? "(a key)\n" : "(Ctrl-D)\n";
    }
    const outcome got = t.finish();
    const std::string screen = page_form(got.out);
    EXPECT_TRUE(got.exited(0)) << "status " << got.status << ", signal " << got.signal;
    // Letter for letter, the last line break included: the page shows where the cursor is left.
    if (compare(page.screen, screen, true) != match::same) {
        EXPECT_EQ(page.screen, screen) << "typed:\n" << typed;
    }
}

std::vector<std::string> built_programs()
{
    std::vector<std::string> built;
    std::istringstream names(BUILT_PROGRAMS);
    for (std::string name; std::getline(names, name, ',');) {
        built.push_back(name);
    }
    return built;
}

// The English pages, and their Turkish twins under the same names in tr/.
const std::filesystem::path english_pages = PAGES_DIR;
const std::filesystem::path turkish_pages = english_pages / "tr";

// A program's page: the program and the page's place among the pages.
struct page_case {
    std::string program;
    std::filesystem::path page;
    std::filesystem::path path() const { return english_pages / page; }
};

void PrintTo(const page_case& page, std::ostream* out)
{
    *out << page.page.generic_string();
}

std::vector<page_case> pages_in(const std::filesystem::path& folder)
{
    std::vector<page_case> pages;
    for (const std::string& program : built_programs()) {
        pages.push_back({program, folder / (program + ".md")});
    }
    return pages;
}

class Transcript : public testing::TestWithParam<page_case> {};

// Every transcript on the program's page is what a run of the program shows.
TEST_P(Transcript, ShowsWhatTheProgramShows)
{
    const std::string& program = GetParam().program;
    const std::filesystem::path page = GetParam().path();
    ASSERT_TRUE(std::filesystem::exists(page)) << "no page for " << program << ": add " << page;
    const auto blocks = blocks_of(page);
    ASSERT_FALSE(blocks.empty()) << page << " holds no ```transcript block";
    int number = 0;
    for (const auto& block : blocks) {
        row t;
        try {
            t = transcript_row(program, block, ++number);
        } catch (const transcript_error& e) {
            ADD_FAILURE() << page << ": " << e.what();
            continue;
        }
        SCOPED_TRACE(page.string() + ", the transcript that starts with: " + block.front());
        run_transcript(t);
    }
}

// Named after the program, as the labels of the tests expect: Page/...digit_counter for the English
// page, TurkishPage/...digit_counter for the Turkish one.
std::string program_name(const testing::TestParamInfo<page_case>& info)
{
    std::string name = info.param.program;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Page, Transcript, testing::ValuesIn(pages_in("")), program_name);
INSTANTIATE_TEST_SUITE_P(TurkishPage, Transcript, testing::ValuesIn(pages_in("tr")), program_name);

// The program pages of a folder, by file name, README.md included.
std::set<std::string> pages_of(const std::filesystem::path& folder)
{
    std::set<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".md") {
            pages.insert(entry.path().filename().string());
        }
    }
    return pages;
}

// A page whose program is gone, or was renamed, would otherwise go unchecked.
TEST(Pages, EveryPageIsABuiltProgram)
{
    const std::vector<std::string> built = built_programs();
    const std::set<std::string> programs(built.begin(), built.end());
    for (const auto& folder : {english_pages, turkish_pages}) {
        for (const std::string& page : pages_of(folder)) {
            const std::filesystem::path path = folder / page;
            if (page != "README.md") {
                EXPECT_TRUE(programs.contains(path.stem().string()))
                    << path << " is not a built program's page";
            }
        }
    }
}

// Every page is in both languages, and both show the same dialogues.
TEST(Pages, EveryPageIsInEnglishAndTurkish)
{
    const std::set<std::string> english = pages_of(english_pages);
    const std::set<std::string> turkish = pages_of(turkish_pages);
    for (const std::string& page : english) {
        EXPECT_TRUE(turkish.contains(page)) << "no Turkish page for " << english_pages / page;
    }
    for (const std::string& page : turkish) {
        EXPECT_TRUE(english.contains(page)) << "no English page for " << turkish_pages / page;
    }
    for (const std::string& page : english) {
        if (turkish.contains(page)) {
            EXPECT_EQ(blocks_of(english_pages / page), blocks_of(turkish_pages / page))
                << turkish_pages / page << " shows other transcripts than " << english_pages / page;
        }
    }
}

}  // namespace
