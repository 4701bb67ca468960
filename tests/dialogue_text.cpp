// The dialogues of the text programs (rows/dialogues_text.cpp) against the built programs.
#include "support/dialogue.hpp"

namespace {

using support::dialogue;

class Text : public testing::TestWithParam<dialogue> {};

TEST_P(Text, Dialogue)
{
    support::expect_dialogue(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Text, Text, testing::ValuesIn(support::text_dialogues()), support::dialogue_name);

}  // namespace
