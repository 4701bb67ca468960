// A teacher's class report: every learner's submission checked against one exercise's rows, as a
// table of learners by rows with totals, in Markdown (the terminal), HTML (a page that needs
// nothing else: each failed row's difference one click away) and CSV (a spreadsheet).
#pragma once

#include <string>
#include <vector>

namespace class_report {

enum class verdict { passed, failed, not_run };

// One row of the exercise for one learner.
struct row_result {
    verdict result = verdict::not_run;
    // For a failed row: a short reason for the table ("stopped after 5 s", "ended by SIGSEGV"),
    // and what the learner would read (typed input, expected and actual screen, hint).
    std::string reason;
    std::string detail;
};

// The exercise's rows: the same for every learner, in the same order as each learner's results.
struct row {
    std::string name;
    std::string group;
    bool deciding = true;
};

struct learner {
    std::string name;
    // Why nothing of it ran ("does not compile", "no source file in the folder"), and what the
    // compiler wrote (or the whole message); empty when its rows ran. The Markdown table shows the
    // first lines of the detail, the HTML page all of it, the CSV the problem alone.
    std::string problem;
    std::string problem_detail;
    std::vector<row_result> rows;
};

struct report {
    std::string program;
    std::vector<row> rows;
    std::vector<learner> learners;
    // A line the Markdown and the page show above the table (learners' code ran uncontained).
    std::string warning = {};
};

// How many deciding rows the learner passed, of how many.
int deciding_passed(const report& r, const learner& l);
int deciding_count(const report& r);

// Whether every learner passed every deciding row.
bool all_passed(const report& r);

std::string markdown(const report& r);
std::string html(const report& r);
std::string csv(const report& r);

}  // namespace class_report
