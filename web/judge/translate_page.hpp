// The command's messages in the web page's language: the page hands in the Turkish catalogue
// (po/tr.po as JSON, made when the site is built), or none for English.
#pragma once

#include <map>
#include <string>

namespace console_exercises {

// From now on translated() gives `catalogue`'s text for each message it holds.
void use_catalogue(std::map<std::string, std::string> catalogue);

}  // namespace console_exercises
