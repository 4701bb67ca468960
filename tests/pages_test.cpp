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

namespace {

using namespace support;
using console_exercises::without_trailing_blanks;

// One piece of a transcript, in the order of the screen.
struct piece {
    enum class kind {
        text,          // written by the program (or a typed line's echo, which follows its `typed`)
        any_number,    // {0-99}: a number from 0 to 99 that differs from run to run
        largest,       // {largest}: the largest of the numbers that the {0-99} before it stood for
        typed,         // «text»: typed and ended with Enter; the echo is the `text` piece after it
        key,           // ‹key›: one key press at a key wait, not echoed
        end_of_input,  // ‹Ctrl-D›: the end of input at the start of a line, not echoed
    };
    kind what;
    std::string text = {};
};

struct transcript {
    std::string program;  // from the command line that starts it
    std::vector<piece> pieces;
};

const std::string open_typed = "\u00ab";  // «
const std::string close_typed = "\u00bb";
const std::string open_key = "\u2039";  // ‹
const std::string close_key = "\u203a";
const std::string number_mark = "{0-99}";
const std::string largest_mark = "{largest}";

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

// Reads one block; adds a failure and returns false where it breaks the marking rules.
bool parse(const std::vector<std::string>& lines, transcript& t)
{
    const std::string start = "$ " + open_typed;
    if (lines.empty() || lines[0].rfind(start, 0) != 0 || !lines[0].ends_with(close_typed)) {
        ADD_FAILURE() << "a transcript starts with the command line: $ " << open_typed << "program"
                      << close_typed;
        return false;
    }
    t.program = lines[0].substr(start.size(), lines[0].size() - start.size() - close_typed.size());
    std::string body;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        body += lines[i];
        body += i + 1 < lines.size() ? "\n" : "";
    }
    if (!body.ends_with("$")) {
        ADD_FAILURE() << "a transcript ends with the shell's prompt $ where the program leaves the cursor";
        return false;
    }
    body.pop_back();
    body = without_trailing_blanks(body);

    auto add_text = [&t](std::string_view text) {
        if (text.empty()) {
            return;
        }
        if (t.pieces.empty() || t.pieces.back().what != piece::kind::text) {
            t.pieces.push_back({piece::kind::text});
        }
        t.pieces.back().text += text;
    };
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t next = std::min({body.find(open_typed, at), body.find(open_key, at),
                                           body.find(number_mark, at), body.find(largest_mark, at)});
        add_text(std::string_view(body).substr(at, next - at));
        if (next == std::string::npos) {
            break;
        }
        if (body.compare(next, number_mark.size(), number_mark) == 0) {
            t.pieces.push_back({piece::kind::any_number});
            at = next + number_mark.size();
            continue;
        }
        if (body.compare(next, largest_mark.size(), largest_mark) == 0) {
            t.pieces.push_back({piece::kind::largest});
            at = next + largest_mark.size();
            continue;
        }
        const bool typed = body.compare(next, open_typed.size(), open_typed) == 0;
        const std::string& open = typed ? open_typed : open_key;
        const std::size_t end = body.find(typed ? close_typed : close_key, next);
        if (end == std::string::npos) {
            ADD_FAILURE() << "an unclosed mark at: " << body.substr(next, 40);
            return false;
        }
        const std::string inner = body.substr(next + open.size(), end - next - open.size());
        at = end + (typed ? close_typed : close_key).size();
        if (typed) {
            if (at >= body.size() || body[at] != '\n') {
                ADD_FAILURE() << "a typed line ends with Enter, at the end of its line: " << inner;
                return false;
            }
            t.pieces.push_back({piece::kind::typed, inner});
            add_text(inner + "\n");
            ++at;
        } else if (inner == "key") {
            t.pieces.push_back({piece::kind::key});
        } else if (inner == "Ctrl-D") {
            t.pieces.push_back({piece::kind::end_of_input});
        } else {
            ADD_FAILURE() << "no such key: " << inner;
            return false;
        }
    }
    return true;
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

// How the screen compares with what the first `count` pieces show.
enum class match {
    same,     // exactly
    partial,  // not yet: the screen may still grow into it
    differs,
};

match compare(const std::vector<piece>& pieces, std::size_t count, std::string_view screen)
{
    std::size_t at = 0;
    int largest = -1;  // of the numbers matched so far
    const auto digit = [&](std::size_t k) {
        return k < screen.size() && screen[k] >= '0' && screen[k] <= '9';
    };
    for (std::size_t i = 0; i < count; ++i) {
        const piece& p = pieces[i];
        const std::string_view rest = screen.substr(at);
        if (p.what == piece::kind::text) {
            if (!rest.starts_with(p.text)) {
                // Blanks at the screen's end may yet turn out to end a line.
                std::string_view shown = rest;
                while (shown.ends_with(' ')) {
                    shown.remove_suffix(1);
                }
                const std::string_view page = p.text;
                return page.starts_with(rest) || page.starts_with(shown) ? match::partial : match::differs;
            }
            at += p.text.size();
        } else if (p.what == piece::kind::any_number) {
            // 0, or 1 to 99 without a leading zero.
            if (rest.empty()) {
                return match::partial;
            }
            if (!digit(at)) {
                return match::differs;
            }
            const std::size_t length = screen[at] != '0' && digit(at + 1) ? 2 : 1;
            largest = std::max(largest, std::stoi(std::string(screen.substr(at, length))));
            at += length;
            if (at == screen.size() && i + 1 < count) {
                return match::partial;  // a second digit may follow
            }
        } else if (p.what == piece::kind::largest) {
            const std::string shown = std::to_string(largest);
            if (!rest.starts_with(shown)) {
                return std::string_view(shown).starts_with(rest) ? match::partial : match::differs;
            }
            at += shown.size();
        }
    }
    return at == screen.size() ? match::same : match::differs;
}

// The page's form of what the pieces show, for failure messages.
std::string expected_screen(const std::vector<piece>& pieces)
{
    std::string out;
    for (const piece& p : pieces) {
        out += p.what == piece::kind::text         ? p.text
               : p.what == piece::kind::any_number ? number_mark
               : p.what == piece::kind::largest    ? largest_mark
                                                   : "";
    }
    return out;
}

bool in_raw_mode(const terminal& t)
{
    return (t.settings().c_lflag & ICANON) == 0;
}

void run_transcript(const transcript& page)
{
    terminal t(page.program);
    std::string typed;  // what has been typed so far, for failure messages
    for (std::size_t i = 0; i < page.pieces.size(); ++i) {
        const piece& p = page.pieces[i];
        if (p.what == piece::kind::text || p.what == piece::kind::any_number ||
            p.what == piece::kind::largest) {
            continue;
        }
        // A key waits for the program's key wait, where the terminal no longer echoes; a line,
        // and the end of input, for the screen to show what the page shows before them.
        bool ready = false;
        if (p.what == piece::kind::key) {
            ready = t.wait_until([&] { return in_raw_mode(t); });
        } else {
            t.wait_until([&] { return compare(page.pieces, i, page_form(t.screen())) != match::partial; });
            ready = compare(page.pieces, i, page_form(t.screen())) == match::same;
        }
        if (!ready) {
            const outcome got = t.finish(1s);
            ADD_FAILURE() << "the program did not wait where the page shows it\ntyped so far:\n"
                          << typed << "\nthe page shows before that:\n"
                          << expected_screen(
                                 {page.pieces.begin(), page.pieces.begin() + static_cast<std::ptrdiff_t>(i)})
                          << "\nthe screen shows:\n"
                          << page_form(got.out);
            return;
        }
        switch (p.what) {
        case piece::kind::typed:
            t.type(p.text + "\n");
            typed += p.text + "\n";
            break;
        case piece::kind::key:
            t.type("q");
            typed += "(a key)\n";
            break;
        default:
            t.type("\x04");
            typed += "(Ctrl-D)\n";
            break;
        }
    }
    const outcome got = t.finish();
    const std::string screen = page_form(got.out);
    EXPECT_TRUE(got.exited(0)) << "status " << got.status << ", signal " << got.signal;
    if (compare(page.pieces, page.pieces.size(), screen) != match::same) {
        EXPECT_EQ(expected_screen(page.pieces), screen) << "typed:\n" << typed;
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
    for (const auto& block : blocks) {
        transcript t;
        if (!parse(block, t)) {
            ADD_FAILURE() << "in " << page;
            continue;
        }
        ASSERT_EQ(t.program, program) << page << " runs another program";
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
