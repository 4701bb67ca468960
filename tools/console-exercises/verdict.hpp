// A row's verdict from what its run showed and did: when a step is typed, and whether the program
// passed, with the hints of a failure. The same for a run on a pseudo-terminal here and for one in
// the web page, which has no system calls: only the run itself differs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"

namespace console_exercises {

// Whether the screen shows what the row shows before step `s`. Blanks at the cursor's end of the
// screen do not show, as blanks at the end of any line do not.
bool shows(const step& s, std::string_view screen, bool page);

// Whether a program that waits for input shows less than the row shows before `s`: what it wrote
// is still in its buffer (a prompt not flushed). Only a line break or blanks short is a
// difference of the screens, not of the flush: its hint is theirs.
bool shows_too_little(const step& s, std::string_view screen, bool page);

// The result of `rw` before it runs: its names, what it types, the screen and status it expects.
row_result result_for(const row& rw);

// Judges a run of `rw` that has ended: `r` holds how it ended, how much was typed and what the run
// noted meanwhile (output after input, a key echoed), `screen` is the screen it left. Sets what
// was not read, where the screens first differ, whether it passed, and the hints of a failure.
// `waited_for_enter`: the program read a line where the row pressed a key.
void judge(const row& rw, row_result& r, const std::string& screen, bool waited_for_enter);

// The row whose own output judges every row's final line break (the command runs it again through
// pipes): the first that judges it and can run through pipes, a deciding row first, since a
// program that fails it fails anyway. None where no row judges it.
std::optional<std::size_t> final_break_probe(const std::vector<row>& rows);

// Where the probe's row failed, the first row that judges the final line break, can run through
// pipes, and passed (`passed`, the rows' verdicts): its output judges them instead.
std::optional<std::size_t> final_break_stand_in(const std::vector<row>& rows,
                                                const std::vector<bool>& passed);

// The clock of run `k` of a row whose numbers are drawn (see drawn_runs), in seconds since 1970
// (UTC), and as sandbox::with_clock() takes it.
long long clock_seconds(std::size_t k);
std::string clock_of(std::size_t k);

// The hint of a row whose numbers are drawn, failed in run `failed` (from 0) of `runs`: `r` is
// that run's result, its clock set.
void add_drawn_hint(row_result& r, std::size_t failed, std::size_t runs);

// Fails `r`, the row that was run through pipes, where the program wrote on standard error
// `error_output` text that the row's screen holds: the exercise writes it on standard output, and
// through a pipe or into a file it is not there (the library's own diagnostics aside). Whether it
// failed it; the hint says what went there.
bool judge_error_output(row_result& r, std::string_view error_output);

// Fails `r`, the first of the runs of a row whose numbers are drawn, where every run passed with
// the same screen (`same_screens`): with the clock fixed at another time in each run, the numbers
// were the same, so the generator was not seeded with the time the exercise seeds it with.
void judge_draws(row_result& r, std::size_t runs, bool same_screens);

}  // namespace console_exercises
