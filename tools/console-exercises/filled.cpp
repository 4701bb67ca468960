// Values put into a message: see translate.hpp. Apart from gettext, so that a build without it
// (the web page's) has them too.
#include "translate.hpp"

namespace console_exercises {

std::string filled(std::string text, std::initializer_list<std::string> values)
{
    std::size_t n = 1;
    for (const std::string& value : values) {
        std::string mark = "{";
        mark += std::to_string(n++);
        mark += '}';
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace console_exercises
