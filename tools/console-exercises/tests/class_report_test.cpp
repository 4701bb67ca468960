// The class report's forms over a small class: one who passes, one who fails a row, one whose
// program does not compile, with names and differences that need quoting in each form.
#include "class_report.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using class_report::verdict;

class_report::report small_class()
{
    class_report::report r;
    r.program = "five-number-sum";
    r.rows = {{"sums five numbers", "exercise", true},
              {"negative numbers", "exercise", true},
              {"not a number", "bad input", false}};
    r.learners = {
        {"ada",
         "",
         "",
         {{verdict::passed, "", ""}, {verdict::passed, "", ""}, {verdict::failed, "wrong screen", "x"}}},
        {"cem, jr | 2",
         "",
         "",
         {{verdict::passed, "", ""},
          {verdict::failed, "stopped after 5 s", "expected <Sum: -3>\nactual   <>"},
          {verdict::passed, "", ""}}},
        {"deniz",
         "does not compile",
         "main.c: In function 'main':\nmain.c:3: error: expected ';' & more\nmain.c:4: error: <|>\n",
         {}},
    };
    return r;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(ClassReport, TotalsCountOnlyDecidingRows)
{
    class_report::report r = small_class();
    EXPECT_EQ(class_report::deciding_count(r), 2);
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[0]), 2) << "a failed row that does not decide";
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[1]), 1);
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[2]), 0);
    EXPECT_FALSE(class_report::all_passed(r));
    r.learners.resize(1);
    EXPECT_TRUE(class_report::all_passed(r));
    r.learners[0].problem = "does not compile";
    EXPECT_FALSE(class_report::all_passed(r)) << "a learner whose program did not run";
}

TEST(ClassReport, MarkdownHasALineForEachLearnerAndTotals)
{
    const std::string md = class_report::markdown(small_class());
    EXPECT_NE(md.find("| ada | ✓ | ✓ | ✗ | 2/2 | wrong screen |\n"), std::string::npos) << md;
    EXPECT_NE(md.find("| cem, jr \\| 2 | ✓ | ✗ | ✓ | 1/2 | stopped after 5 s |\n"), std::string::npos) << md;
    // The compiler's first lines, and a mark that more follows.
    EXPECT_NE(md.find("| deniz | – | – | – | 0/2 | does not compile: main.c: In function 'main': main.c:3: "
                      "error: expected ';' & more … |\n"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("| **Passed** | 2/3 | 1/3 | 1/3 | 1/3 all |"), std::string::npos) << md;
    EXPECT_NE(md.find("3. not a number (bad input, not deciding)\n"), std::string::npos) << md;
}

TEST(ClassReport, HtmlIsOnePageWithEachDifferenceBehindAClick)
{
    const std::string page = class_report::html(small_class());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0U);
    // Each failed row and the compile error open on a click, their text escaped.
    EXPECT_EQ(count(page, "<details>"), 3);
    EXPECT_NE(
        page.find(
            "<summary>✗ stopped after 5 s</summary><pre>expected &lt;Sum: -3&gt;\nactual   &lt;&gt;</pre>"),
        std::string::npos);
    EXPECT_NE(
        page.find("<summary>does not compile</summary><pre>main.c: In function 'main':\nmain.c:3: error: "
                  "expected ';' &amp; more\nmain.c:4: error: &lt;|&gt;\n</pre>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<th>cem, jr | 2</th>"), std::string::npos);
    // Nothing from the network: no scripts, style sheets, images or links to fetch.
    for (const char* outside : {"http:", "https:", "src=", "<link", "url(", "@import"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(ClassReport, CsvQuotesWhatNeedsIt)
{
    const std::string table = class_report::csv(small_class());
    EXPECT_EQ(
        table,
        "learner,sums five numbers (exercise),negative numbers (exercise),\"not a number (bad input, not "
        "deciding)\",deciding passed,deciding rows,note\r\n"
        "ada,passed,passed,failed,2,2,wrong screen\r\n"
        "\"cem, jr | 2\",passed,failed,passed,1,2,stopped after 5 s\r\n"
        "deniz,not run,not run,not run,0,2,does not compile\r\n");
}

}  // namespace
