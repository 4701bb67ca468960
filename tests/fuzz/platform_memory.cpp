// The console library's platform for the fuzz target: standard input comes from memory, in the
// chunks the fuzzer chose, and what the library writes is kept for the target to check.
#include "platform_memory.hpp"

#include "platform.hpp"

namespace console::platform {

std::ptrdiff_t read_input(char* buffer, std::size_t size)
{
    memory::feed& in = memory::input;
    if (in.at == in.bytes.size() || size == 0) {
        return 0;
    }
    std::size_t chunk = in.bytes.size() - in.at;
    if (!in.chunks.empty()) {
        chunk = std::min<std::size_t>(chunk, in.chunks[in.turn++ % in.chunks.size()]);
    }
    chunk = std::min(chunk, size);
    in.bytes.copy(buffer, chunk, in.at);
    in.at += chunk;
    return static_cast<std::ptrdiff_t>(chunk);
}

bool write_output(const char* data, std::size_t size)
{
    memory::output.append(data, size);
    return true;
}

void write_error(const char* data, std::size_t size)
{
    memory::errors.emplace_back(data, size);
}

const char* last_error()
{
    return "no error";
}

const char* program_name()
{
    return "fuzz";
}

bool is_terminal(stream /*which*/)
{
    return false;
}

bool typed_ahead()
{
    return false;
}

void discard_typeahead() {}

void restore_terminal() {}

void read_key() {}

}  // namespace console::platform
