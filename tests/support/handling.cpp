#include "handling.hpp"

#include <vector>

namespace support {
namespace {

const std::vector<handling> exceptions = {
    // A school number that is not a number is left for the answers, and an answer is its first
    // letter: the rest of a longer word is dropped as the program's text says.
    {.program = "quiz-grader", .not_a_number = bad_number::read_as_text, .warns_when_cut = false},
    {.program = "random-largest", .repeatable = false},
    {.program = "letter-counter", .end = at_end::ends_quietly},
    {.program = "sum-until-zero",
     .end = at_end::ends_quietly,
     .not_a_number = bad_number::asks_again,
     .out_of_range = bad_number::asks_again,
     .prompt = "Enter a number:"},
    {.program = "endless-sum",
     .end = at_end::ends_quietly,
     .not_a_number = bad_number::asks_again,
     .out_of_range = bad_number::asks_again,
     .prompt = "Enter a number:"},
};

}  // namespace

const handling& handling_of(std::string_view program)
{
    for (const handling& h : exceptions) {
        if (h.program == program) {
            return h;
        }
    }
    static const handling rules;
    return rules;
}

}  // namespace support
