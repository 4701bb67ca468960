/*
 * Gathers the groups' scripts into one list and flattens a script into input bytes.
 */
#include "scripts.hpp"

namespace support {

std::vector<script> all_scripts()
{
    std::vector<script> all;
    // The groups are constructed in other files, so a call during static initialization may find
    // them not yet built.
    for (const auto* group : {&records_scripts, &arrays_scripts, &text_scripts, &arithmetic_scripts}) {
        all.insert(all.end(), group->begin(), group->end());
    }
    return all;
}

std::string input_of(const script& s)
{
    std::string input;
    for (const typed& line : s.lines) {
        input += line.text;
        input += '\n';
    }
    return input;
}

}  // namespace support
