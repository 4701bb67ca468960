// Runs the rows of the dialogue tables (dialogues.hpp) as tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialogues.hpp"

namespace support {

// Runs the row's program through pipes and compares all three results.
void expect_dialogue(const dialogue& row);

// For INSTANTIATE_TEST_SUITE_P: the row's name as the test's name, after its program's name in
// snake case (quiz_grader_complete_run), which labels the test with its program (labels.cmake).
std::string dialogue_name(const testing::TestParamInfo<dialogue>& info);

// A row's table prints as its name in failure messages.
void PrintTo(const dialogue& row, std::ostream* out);

}  // namespace support
