// A row's group, the rule that gives a table's row its group, and its final line break by name.
#include "rows.hpp"

#include <algorithm>

namespace console_exercises {

// Turns groups and final-break rules into names and back: each reverse lookup tries the values
// through the forward function, so a spelling is kept in one place.
std::string_view group_name(group g)
{
    switch (g) {
    case group::turkish:
        return "turkish";
    case group::bad_input:
        return "bad input";
    // A new group without its own case would also be named "exercise", and group_named would
    // return whichever comes first in all_groups.
    default:
        return "exercise";
    }
}

std::optional<group> group_named(std::string_view name)
{
    for (const group g : all_groups) {
        if (group_name(g) == name) {
            return g;
        }
    }
    return std::nullopt;
}

bool decides(group g, bool strict)
{
    return strict || g == group::exercise;
}

bool ends_at_end_of_input(std::string_view program)
{
    return program == "endless-sum";
}

bool has_non_ascii(std::string_view text)
{
    // Where char is signed, byte 0xC3 is -61 and would fail the comparison without the cast.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string_view final_break_name(final_break f)
{
    switch (f) {
    case final_break::with:
        return "with";
    case final_break::without:
        return "without";
    default:
        return "not judged";
    }
}

std::optional<final_break> final_break_named(std::string_view name)
{
    for (const final_break f : {final_break::not_judged, final_break::with, final_break::without}) {
        if (final_break_name(f) == name) {
            return f;
        }
    }
    // The match is exact: "With" gives nullopt, "not judged" a value.
    return std::nullopt;
}

}  // namespace console_exercises
