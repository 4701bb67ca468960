// A teacher's class report: every learner's submission checked against one exercise's rows, as a
// table of learners by rows with a result first and totals, in Markdown (the terminal), HTML (one
// page that needs nothing else: each failed row's difference one click away, sortable, its header
// in view) and CSV (a spreadsheet); for a homework, a table of learners by exercises over them.
// Every text that comes from a learner's entry, program or compiler is shown with its control
// characters escaped in each form.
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
    std::string reason = {};
    std::string detail = {};
    bool stopped = false;  // ended by a limit: the time, or output without end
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
    std::string problem = {};
    std::string problem_detail = {};
    std::vector<row_result> rows = {};
    bool compiled = true;  // false when a compile failed or was stopped (see `problem`)
    bool stopped = false;  // the compile was stopped at its limit
    // The learner's own page to hand back, relative to the report (empty: none written).
    std::string page = {};
};

// An entry of the class folder that was not checked, and why.
struct skipped {
    std::string entry;
    std::string why;
};

// Submissions alike: identical ones (comments and blanks aside) in groups, and pairs of
// near-copies with how alike they are (0 to 1).
struct near_copy {
    std::string first;
    std::string second;
    double similarity = 0;
};
struct copies {
    std::vector<std::vector<std::string>> identical = {};
    std::vector<near_copy> similar = {};  // near-copies, most alike first
};

struct report {
    std::string program;
    std::vector<row> rows = {};
    std::vector<learner> learners = {};
    std::vector<skipped> not_checked = {};
    copies alike = {};
    // Said at the top of every form where it is not empty (such as that the runs were not
    // contained).
    std::string warning = {};
};

// A learner's result at a glance: the first column of the table.
enum class outcome { passed, failed, does_not_compile, stopped };
outcome outcome_of(const report& r, const learner& l);
const char* outcome_word(outcome o);

// How many deciding rows the learner passed, of how many.
int deciding_passed(const report& r, const learner& l);
int deciding_count(const report& r);

// Whether every learner passed every deciding row.
bool all_passed(const report& r);

// The line at the top: how many passed, and how the others ended.
std::string summary(const report& r);

std::string markdown(const report& r);
std::string html(const report& r);
std::string csv(const report& r);
// One test suite per learner, one test case per row (a compile that failed: one test case).
std::string junit(const report& r);

// A homework: several exercises for the same class, one report each (their learners in the same
// order, a learner who did not hand an exercise in has a problem saying so).
struct homework {
    std::vector<report> exercises;
    std::vector<skipped> not_checked = {};
    std::string warning = {};
};

bool all_passed(const homework& h);
std::string markdown(const homework& h);
std::string html(const homework& h);
std::string csv(const homework& h);
std::string junit(const homework& h);

}  // namespace class_report
