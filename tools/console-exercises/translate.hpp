// The command's messages in the user's language: gettext's catalogues (share/locale), where the
// system has gettext; the English text itself elsewhere.
#pragma once

#include <initializer_list>
#include <string>

namespace console_exercises {

// Reads the catalogues under `locale_dir` for the messages' language as the locale gives it.
void start_translations(const std::string& locale_dir);

// `message` in the user's language, or as it is where there is no translation.
const char* translated(const char* message);

// `text` with {1}, {2}, ... replaced by `values` in their order.
std::string filled(std::string text, std::initializer_list<std::string> values);

}  // namespace console_exercises
