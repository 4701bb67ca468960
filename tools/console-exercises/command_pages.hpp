// An exercise's page in the language asked for, and as a copy that stands alone in a folder.
#pragma once

#include <filesystem>
#include <string>

#include "rows.hpp"

namespace console_exercises {

// The language for pages and messages: `asked` (en or tr) where given, else Turkish where the
// locale's variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the first one set) name Turkish.
std::string page_language(const std::string& asked);

// The page of `p` in `language`: the Turkish one where asked and there is one, else the English
// one.
std::string page_in(const program_info& p, const std::string& language);

// The page with each link to another file made its text alone: a copied page has nothing beside
// it to lead to. Links to the web and within the page stay.
std::string without_outside_links(const std::string& page);

}  // namespace console_exercises
