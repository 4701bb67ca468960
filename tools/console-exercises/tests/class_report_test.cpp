// The class report's forms over a small class: one who passes, one who fails a row, one whose
// program does not compile, with names and differences that need quoting in each form; and the
// copies found among sources.
#include "class_report.hpp"

#include "class_copies.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using class_report::verdict;

// Builds a small class report in memory and checks what is made of it: the totals and outcomes,
// the Markdown, HTML, CSV and JUnit forms, and a homework of two exercises. Each ClassReport test
// takes its own copy from small_class(), so it can change a learner without disturbing another
// test. The four learners end in four different outcomes, and many expected counts follow from
// their verdicts, so a change here has to be traced through the tests. The last test stands apart
// and compares source texts for copies.
class_report::report small_class()
{
    class_report::report r;
    r.program = "five-number-sum";
    // The last value says whether the row decides. The third row does not, so its verdicts must
    // show in the reports without changing a result.
    r.rows = {{"sums five numbers", "exercise", true},
              {"negative numbers", "exercise", true},
              {"not a number", "bad input", false}};
    // Ada fails just the row that does not decide, and so passes. Cem's name holds a comma, which
    // CSV must quote, and a bar, which would split a Markdown cell. Deniz has a problem in place
    // of verdicts. Emre fails both deciding rows for the same reason but with different details,
    // so that the notes can be joined into one.
    r.learners = {
        {"ada",
         "",
         "",
         {{verdict::passed, "", ""}, {verdict::passed, "", ""}, {verdict::failed, "wrong screen", "x"}}},
        {"cem, jr | 2",
         "",
         "",
         {{verdict::passed, "", ""},
          {verdict::failed, "stopped after 5 s", "expected <Sum: -3>\nactual   <>", true},
          {verdict::passed, "", ""}}},
        {"deniz",
         "does not compile",
         "main.c: In function 'main':\nmain.c:3: error: expected ';' & more\nmain.c:4: error: <|>\n",
         {},
         false},
        {"emre",
         "",
         "",
         {{verdict::failed, "wrong screen", "y"},
          {verdict::failed, "wrong screen", "z"},
          {verdict::passed, "", ""}}},
    };
    r.not_checked = {{"burak.zip", "an archive: unpack it into a folder named after the learner"}};
    return r;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on after the end of each match, so overlapping matches count once. `what`
    // must not be empty, or the position would never move on.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(ClassReport, TotalsAndResultsCountOnlyDecidingRows)
{
    class_report::report r = small_class();
    // Two of the three rows decide, so 2 is the most a learner can reach in the counts below.
    EXPECT_EQ(class_report::deciding_count(r), 2);
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[0]), 2) << "a failed row that does not decide";
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[1]), 1);
    EXPECT_EQ(class_report::deciding_passed(r, r.learners[2]), 0);
    using class_report::outcome;
    // In the order of small_class(): ada, cem, deniz, emre. Cem and emre both failed a deciding
    // row, but cem's run was cut off, and that outcome goes before a plain failure.
    const std::vector<outcome> outcomes = {outcome::passed, outcome::stopped, outcome::does_not_compile,
                                           outcome::failed};
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(class_report::outcome_of(r, r.learners[i]), outcomes[i]) << r.learners[i].name;
    EXPECT_EQ(class_report::summary(r),
              "1 of 4 passed; 1 failed, 1 does not compile, 1 stopped (deciding: the 2 rows of exercise)");
    EXPECT_FALSE(class_report::all_passed(r));
    // Leaves ada alone, whose one failed row does not decide.
    r.learners.resize(1);
    EXPECT_TRUE(class_report::all_passed(r));
    EXPECT_EQ(class_report::summary(r), "1 of 1 passed (deciding: the 2 rows of exercise)")
        << "no count of the outcomes nobody had";
    // Her verdicts still say that both deciding rows passed, so this shows that a problem
    // outweighs them.
    r.learners[0].problem = "not handed in";
    EXPECT_FALSE(class_report::all_passed(r)) << "a learner whose program did not run";
}

TEST(ClassReport, MarkdownLeadsWithTheResultAndNotesWhatDecided)
{
    const std::string md = class_report::markdown(small_class());
    EXPECT_NE(md.find("\n1 of 4 passed; "), std::string::npos) << md;
    // The row that does not decide, in brackets, and out of the note.
    EXPECT_NE(md.find("| passed | ada | ✓ | ✓ | (✗) | 2/2 |  |\n"), std::string::npos) << md;
    // The bar in the name is escaped, or it would start a new column and shift the rest of the
    // line. The comma needs nothing here.
    EXPECT_NE(md.find("| stopped | cem, jr \\| 2 | ✓ | ✗ | (✓) | 1/2 | row 2: stopped after 5 s |\n"),
              std::string::npos)
        << md;
    // Both deciding rows failed for the same reason, so the note gives it once instead of row by
    // row.
    EXPECT_NE(md.find("| failed | emre | ✗ | ✗ | (✓) | 0/2 | every deciding row: wrong screen |\n"),
              std::string::npos)
        << md;
    // The compiler's first lines, and a mark that more follows.
    EXPECT_NE(md.find("| does not compile | deniz | – | – | – | 0/2 | does not compile: main.c: In function "
                      "'main': main.c:3: error: expected ';' & more … |\n"),
              std::string::npos)
        << md;
    // Counted down the columns: ada and cem passed row 1, ada alone row 2, cem and emre row 3.
    // Deniz, who has no verdicts, still counts among the 4.
    EXPECT_NE(md.find("| | **Passed** | 2/4 | 1/4 | 2/4 |"), std::string::npos) << md;
    EXPECT_NE(md.find("3. not a number (bad input, not deciding)\n"), std::string::npos) << md;
    EXPECT_NE(md.find("Not checked:\n\n- burak.zip: an archive"), std::string::npos) << md;
}

TEST(ClassReport, AProblemThatIsItsOwnDetailIsSaidOnce)
{
    class_report::report r = small_class();
    // Index 2 is deniz. The same text goes into both fields, where a form that joined them would
    // say it twice.
    r.learners[2].problem = r.learners[2].problem_detail = "the folder holds 2 source files";
    const std::string md = class_report::markdown(r);
    EXPECT_NE(md.find("| 0/2 | the folder holds 2 source files |\n"), std::string::npos) << md;
    const std::string page = class_report::html(r);
    EXPECT_EQ(count(page, "holds 2 source files"), 1) << page;
}

// The five details expected below are one each for ada, cem and deniz and two for emre.
TEST(ClassReport, HtmlIsOnePageWithEachDifferenceBehindAClick)
{
    class_report::report r = small_class();
    // With a page set, the name becomes a link to it; cem has none, and his name below stays plain
    // text.
    r.learners[0].page = "class-ada.txt";
    const std::string page = class_report::html(r);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0U);
    // Each failed row and the compile error open on a click, their text escaped.
    EXPECT_EQ(count(page, "<details>"), 5);
    // The line break inside the difference is kept, as it stands in a pre element, where it shows.
    EXPECT_NE(page.find("<summary>✗</summary><p>stopped after 5 s</p><pre>expected &lt;Sum: -3&gt;\nactual   "
                        "&lt;&gt;</pre>"),
              std::string::npos);
    EXPECT_NE(
        page.find("<summary>does not compile</summary><pre>main.c: In function 'main':\nmain.c:3: error: "
                  "expected ';' &amp; more\nmain.c:4: error: &lt;|&gt;\n</pre>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<th>cem, jr | 2</th>"), std::string::npos);
    EXPECT_NE(page.find("<th><a href=\"class-ada.txt\">ada</a></th>"), std::string::npos);
    // The result first; the row that does not decide neutral, whatever its verdict.
    EXPECT_NE(page.find("<tr><td class=\"outcome-stopped\" data-key=\"0\">stopped</td>"), std::string::npos);
    // The third row's cells of ada, cem and emre. Deniz has no verdicts and adds none, so a count
    // of 4 would mean that his line is marked as well.
    EXPECT_EQ(count(page, "<td class=\"neutral\">"), 3) << page;
    // The same totals as in the Markdown form, with the number of learners given once in the
    // heading.
    EXPECT_NE(page.find("<tfoot><tr><td></td><th>Passed (of 4)</th><td>2</td><td>1</td><td>2</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("position: sticky"), std::string::npos);
    EXPECT_NE(page.find("<li><code>burak.zip</code>: an archive"), std::string::npos);
    // Nothing from the network: no scripts, style sheets, images or links to fetch.
    for (const char* outside : {"http:", "https:", "src=", "<link", "url(", "@import"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(ClassReport, CsvQuotesWhatNeedsItAndKeepsFormulasAsText)
{
    // The whole table is compared, so the order of columns and the \r\n line ends count too. Each
    // line has eight fields: the entry not checked leaves five of them empty, to keep its note in
    // the last column. The third row's heading is quoted for the comma in it.
    EXPECT_EQ(class_report::csv(small_class()),
              "result,learner,sums five numbers (exercise),negative numbers (exercise),\"not a number (bad "
              "input, not deciding)\",deciding passed,deciding rows,note\r\n"
              "passed,ada,passed,passed,failed,2,2,\r\n"
              "stopped,\"cem, jr | 2\",passed,failed,passed,1,2,row 2: stopped after 5 s\r\n"
              "does not compile,deniz,not run,not run,not run,0,2,does not compile\r\n"
              "failed,emre,failed,failed,passed,0,2,every deciding row: wrong screen\r\n"
              "not checked,burak.zip,,,,,,an archive: unpack it into a folder named after the learner\r\n");
    struct name_case {
        const char* name;
        const char* field;
    };
    // A spreadsheet may take a field that starts with =, +, - or @ for a formula. An apostrophe in
    // front keeps it text, and the field is quoted, with the quotes inside it doubled. In "a=b"
    // the sign is not at the start, so the name stays as it is.
    for (const name_case& c :
         {name_case{R"(=HYPERLINK("http://x","y"))", R"x("'=HYPERLINK(""http://x"",""y"")")x"},
          name_case{"+1", "\"'+1\""}, name_case{"-2+3", "\"'-2+3\""}, name_case{"@SUM(A1)", "\"'@SUM(A1)\""},
          name_case{"a=b", "a=b"}}) {
        class_report::report r = small_class();
        r.learners.resize(1);
        r.learners[0].name = c.name;
        const std::string table = class_report::csv(r);
        // The line break before and the comma after make this match the whole field, not a part of
        // it.
        EXPECT_NE(table.find(std::string("\r\npassed,") + c.field + ","), std::string::npos) << table;
    }
}

TEST(ClassReport, ControlCharactersAreShownEscapedInEveryForm)
{
    class_report::report r = small_class();
    // Escape sequences go into each kind of text that a report takes from outside: a name, a row's
    // reason and detail, and the compiler's messages.
    r.learners[0].name = "ada\x1b]0;owned\x07";
    r.learners[1].rows[1].reason = "stopped \x1b[2J";
    r.learners[1].rows[1].detail = "screen \x1b[31mred\x1b[0m";
    r.learners[2].problem_detail = "main.c:1: \x1b[1;31merror\x1b[m\n";
    // The raw bytes must be gone from all four forms, yet the name must still be readable with its
    // bytes written out. Looking for the absence alone would also pass if the name were dropped.
    for (const std::string& form :
         {class_report::markdown(r), class_report::html(r), class_report::csv(r), class_report::junit(r)}) {
        EXPECT_EQ(form.find('\x1b'), std::string::npos) << form;
        EXPECT_EQ(form.find('\x07'), std::string::npos) << form;
        EXPECT_NE(form.find("ada\\x1B]0;owned\\x07"), std::string::npos) << form;
    }
    EXPECT_NE(class_report::html(r).find("screen \\x1B[31mred\\x1B[0m"), std::string::npos);
    EXPECT_NE(class_report::markdown(r).find("main.c:1: \\x1B[1;31merror\\x1B[m"), std::string::npos);
}

TEST(ClassReport, JunitHasASuiteForEachLearner)
{
    const std::string xml = class_report::junit(small_class());
    // The blank after the name keeps an enclosing testsuites element out of the count.
    EXPECT_EQ(count(xml, "<testsuite "), 4);
    EXPECT_NE(xml.find("<testsuite name=\"cem, jr | 2\" tests=\"3\" failures=\"1\">"), std::string::npos)
        << xml;
    // A program that was not built has no rows to list, so a single test case named build carries
    // the failure. Without it the suite would be empty and would look as if nothing had gone
    // wrong.
    EXPECT_NE(xml.find("<testsuite name=\"deniz\" tests=\"1\" failures=\"1\">\n    <testcase "
                       "classname=\"five-number-sum\" name=\"build\">\n      <failure message=\"does not "
                       "compile\">main.c: In function"),
              std::string::npos)
        << xml;
    // A failed row that does not decide is skipped, not failed.
    EXPECT_NE(xml.find("name=\"not a number\"><skipped message=\"does not decide\"/>"), std::string::npos);
}

TEST(ClassReport, HomeworkIsATableOfLearnersByExercises)
{
    class_report::report second = small_class();
    second.program = "power-loop";
    // The first swap exchanges the whole entries of ada and emre, the second gives the names back.
    // The order of names stays as in the first exercise, but here ada has emre's two failures and
    // emre has ada's passes.
    std::swap(second.learners[0], second.learners[3]);
    std::swap(second.learners[0].name, second.learners[3].name);
    const class_report::homework h{{small_class(), second}, {{"ada/notes.txt", "not a source"}}};
    const std::string md = class_report::markdown(h);
    EXPECT_NE(md.find("| Learner | five-number-sum | power-loop |\n"), std::string::npos) << md;
    // Ada's results differ between the two exercises, which shows that each cell is taken from its
    // own report.
    EXPECT_NE(md.find("| ada | ✓ 2/2 | 0/2 |\n"), std::string::npos) << md;
    EXPECT_NE(md.find("| deniz | 0/2 does not compile | 0/2 does not compile |\n"), std::string::npos) << md;
    EXPECT_NE(md.find("\n## power-loop: class report\n"), std::string::npos) << md;
    const std::string page = class_report::html(h);
    // Each cell links to the learner's line in the exercise's table below.
    EXPECT_NE(page.find("<a href=\"#power-loop-0\">0/2</a>"), std::string::npos) << page;
    // The id is made of the exercise and the learner's index, here 0 for ada. The link checked
    // above must use the same form, or it would lead nowhere.
    EXPECT_NE(page.find("<tr id=\"power-loop-0\"><td class=\"outcome-failed\""), std::string::npos) << page;
    EXPECT_NE(page.find("<h2 id=\"power-loop\">power-loop</h2>"), std::string::npos);
    // Here a line stands for one learner in one exercise, so the exercise gets a column of its
    // own.
    EXPECT_NE(class_report::csv(h).find("\r\nada,power-loop,failed,0,2,every deciding row: wrong screen\r\n"),
              std::string::npos);
    const std::string xml = class_report::junit(h);
    // One suite for each learner over both exercises, not one for each pair, which would make 8.
    EXPECT_EQ(count(xml, "<testsuite "), 4);
    // Three rows in each exercise make 6. Both failures come from power-loop; the row ada failed
    // in the first exercise does not decide and is not counted.
    EXPECT_NE(xml.find("<testsuite name=\"ada\" tests=\"6\" failures=\"2\">"), std::string::npos) << xml;
    EXPECT_FALSE(class_report::all_passed(h));
}

TEST(ClassCopies, IdenticalAsideFromCommentsAndBlanksAndNearCopiesRenamed)
{
    const std::string original =
        "#include <stdio.h>\nint main(void)\n{\n    int sum = 0;\n    for (int i = 1; i <= 5; i++) {\n"
        "        int n;\n        scanf(\"%d\", &n);\n        sum = sum + n;\n    }\n"
        "    printf(\"Sum is %d\\n\", sum);\n    return 0;\n}\n";
    // The same program with comments of both kinds and other line breaks, so that nothing but
    // comments and blanks sets it apart.
    const std::string reformatted =
        "/* mine */ #include <stdio.h>\nint main(void) { int sum = 0; // start\n for (int i = 1; i <= 5; "
        "i++) { int n; scanf(\"%d\", &n); sum = sum + n; }\n printf(\"Sum is %d\\n\", sum); return 0; }";
    std::string renamed = original;
    // The search minds case, so the first pair renames the variable and leaves "Sum is" in the
    // printed text for the second. Neither new word contains the one it replaces, so going on from
    // the next character cannot find it again.
    for (const auto& [from, to] : {std::pair{"sum", "toplam"}, std::pair{"Sum is", "Toplam"}}) {
        for (std::size_t at = renamed.find(from); at != std::string::npos; at = renamed.find(from, at + 1))
            renamed.replace(at, std::string(from).size(), to);
    }
    // Also reads numbers and prints, but with another structure: sharing the include and main()
    // must not be enough to be listed.
    const std::string other =
        "#include <stdio.h>\nint main(void)\n{\n    int a, b;\n    while (scanf(\"%d %d\", &a, &b) == "
        "2)\n"
        "        if (a > b) puts(\"first\"); else puts(\"second\");\n    return 1;\n}\n";
    const class_report::copies found = class_report::find_copies(
        {{"ada", original}, {"bora", reformatted}, {"cem", renamed}, {"deniz", other}});
    // Ada and bora form one group, and cem's changed names keep him out of it.
    ASSERT_EQ(found.identical.size(), 1U);
    EXPECT_EQ(found.identical[0], (std::vector<std::string>{"ada", "bora"}));
    // The renamed copy is alike to both, and listed against each; the other program against none.
    ASSERT_EQ(found.similar.size(), 2U);
    for (const class_report::near_copy& n : found.similar) {
        // Cem comes after both in the list given, so he is the second of each pair: ada with cem,
        // and bora with cem.
        EXPECT_EQ(n.second, "cem");
        EXPECT_GE(n.similarity, class_report::near_copy_threshold);
    }
}

}  // namespace
