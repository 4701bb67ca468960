// The messages in the web page's language: see translate_page.hpp. Where the command has gettext,
// the page has the catalogue it was given.
#include "translate_page.hpp"

#include <utility>

#include "translate.hpp"

namespace console_exercises {
namespace {

std::map<std::string, std::string> messages;

}  // namespace

void use_catalogue(std::map<std::string, std::string> catalogue)
{
    messages = std::move(catalogue);
}

const char* translated(const char* message)
{
    const auto found = messages.find(message);
    return found == messages.end() || found->second.empty() ? message : found->second.c_str();
}

}  // namespace console_exercises
