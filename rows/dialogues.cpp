/*
 * Builds the full row list by calling the four group functions, and picks rows by program by
 * filtering a fresh copy of that list.
 */
#include "dialogues.hpp"

#include <algorithm>

namespace support {

std::vector<dialogue> all_dialogues()
{
    std::vector<dialogue> all;
    for (auto* group : {records_dialogues, arrays_dialogues, text_dialogues, arithmetic_dialogues}) {
        std::vector<dialogue> rows = group();
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

std::vector<dialogue> dialogues_of(std::initializer_list<std::string_view> programs)
{
    std::vector<dialogue> rows = all_dialogues();
    // A name that matches no row adds nothing and raises no error.
    std::erase_if(rows, [&](const dialogue& row) {
        return std::find(programs.begin(), programs.end(), row.program) == programs.end();
    });
    return rows;
}

}  // namespace support
