// Pages in a language, and copies that stand alone: see command_pages.hpp.
#include "command_pages.hpp"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace console_exercises {

std::string page_language(const std::string& asked)
{
    // The value is returned unchecked; for the command line, --lang has already limited it to en
    // or tr.
    if (!asked.empty()) {
        return asked;
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset. The first one with a value decides alone:
        // LANGUAGE=en with LANG=tr_TR.UTF-8 gives en. Only the start of the value is read, so
        // de:tr gives en too.
        if (value != nullptr && *value != '\0') {
            return std::string(value).starts_with("tr") ? "tr" : "en";
        }
    }
    return "en";
}

std::string page_in(const program_info& p, const std::string& language)
{
    return language == "tr" && !p.page_tr.empty() ? p.page_tr : p.page;
}

std::string without_outside_links(const std::string& page)
{
    // Group 1 is the link's text and group 2 its target, so [rows](rows.md) becomes rows. Static,
    // so the pattern is compiled only once.
    static const std::regex link(R"(\[([^\]\n]*)\]\(([^)\s]*)\))");
    std::string out;
    auto copied = page.cbegin();
    for (auto m = std::sregex_iterator(page.begin(), page.end(), link); m != std::sregex_iterator(); ++m) {
        const std::string target = (*m)[2].str();
        const bool stays =
            target.starts_with('#') || target.starts_with("http://") || target.starts_with("https://");
        // `copied` marks how far the page has been taken over. The text between two links is
        // appended first, then the link or its text.
        out.append(copied, (*m)[0].first);
        out += stays ? (*m)[0].str() : (*m)[1].str();
        copied = (*m)[0].second;
    }
    out.append(copied, page.cend());
    return out;
}

}  // namespace console_exercises
