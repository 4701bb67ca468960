// Fuzzes the console library's reads and code page: arbitrary bytes on standard input, delivered
// in arbitrary chunks, read by every kind of read in an order the fuzzer chooses. It holds the
// library to its contract: a buffer never gets more than its capacity, a read that stores nothing
// leaves its target as it was, the input is neither lost nor repeated, and what is written out
// decodes back to what was written.
//
// An input is laid out as: a count K, K operation bytes, a count C, C chunk sizes, then standard
// input itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "codepage.hpp"
#include "console.hpp"
#include "input.hpp"
#include "output.hpp"
#include "platform_memory.hpp"

namespace {

// Stops the run as a finding; libFuzzer keeps the input that did it.
void require(bool holds, const char* what)
{
    if (!holds) {
        __builtin_printf("contract broken: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t capacities[] = {1, 2, 4, 10, 100};
constexpr std::size_t guard = 16;
// An operation byte is a kind of operation and, for a text read, an index into capacities.
constexpr unsigned operation_kinds = 13;
constexpr unsigned char untouched = 0xA5;

std::string decoded(std::string bytes)
{
    const auto done = console::codepage::decode_utf8(bytes.data(), bytes.size(), true);
    require(done.consumed == bytes.size(), "a complete decode left bytes over");
    require(done.written <= done.consumed, "decoding made the text longer");
    bytes.resize(done.written);
    return bytes;
}

bool is_space(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

struct run_state {
    std::string written;    // what the target printed, in Windows-1254
    std::string last_text;  // up to its zero byte
    char last_char = '\0';
};

void text_read(run_state& state, bool line, console::overflow rest, std::size_t capacity)
{
    unsigned char buffer[100 + guard];
    std::memset(buffer, untouched, sizeof buffer);
    char* text = reinterpret_cast<char*>(buffer);
    const console::status got =
        line ? console::try_read_line(text, capacity, rest) : console::try_read_word(text, capacity, rest);
    for (std::size_t i = capacity; i < sizeof buffer; ++i) {
        require(buffer[i] == untouched, "a text read wrote beyond its buffer");
    }
    if (got != console::status::stored) {
        require(got == console::status::end_of_input, "a text read failed other than at the end");
        for (const unsigned char byte : buffer) {
            require(byte == untouched, "a failed text read changed its buffer");
        }
        return;
    }
    const void* zero = std::memchr(buffer, 0, capacity);
    require(zero != nullptr, "a stored text has no zero byte within the buffer");
    const auto length = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - buffer);
    state.last_text.assign(text, length);
    for (std::size_t i = 0; i < capacity; ++i) {
        if (line) {
            require(buffer[i] != '\n', "a line read stored a line break");
        } else {
            require(!is_space(static_cast<char>(buffer[i])), "a word read stored a blank");
        }
    }
}

void operate(run_state& state, unsigned char op)
{
    const std::size_t capacity = capacities[(op / operation_kinds) % std::size(capacities)];
    const unsigned kind = op % operation_kinds;
    switch (kind) {
    case 0: {
        int value = 0x5A5A5A5A;
        const console::status got = console::try_read(value);
        require(got == console::status::stored || value == 0x5A5A5A5A, "a failed int read stored something");
        console::report(got);  // quotes what was rejected, in one line
        break;
    }
    case 1: {
        constexpr float before = -12345.5F;
        float value = before;
        const console::status got = console::try_read(value);
        if (got == console::status::stored) {
            require(__builtin_isfinite(value), "a real read stored a value that is not finite");
        } else {
            require(value == before, "a failed real read stored something");
            console::report(got);
        }
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5:
        text_read(state, kind >= 4, kind % 2 == 0 ? console::overflow::warn : console::overflow::drop,
                  capacity);
        break;
    case 6: {
        char c = '#';
        if (console::try_read_char(c) == console::status::stored) {
            state.last_char = c;
        } else {
            require(c == '#', "a failed character read stored something");
        }
        break;
    }
    case 7: {
        const int c = console::get_char();
        require(c >= console::end_of_input && c <= 255, "get_char gave a value outside a byte");
        break;
    }
    case 8:
        console::discard_input();
        break;
    case 9:
        console::wait_for_key();
        break;
    case 10:
        console::skip_line();
        break;
    case 11:
        // Echo what was read, a zero byte and the upper half included.
        console::print("%s", state.last_text.c_str());
        console::put_line(state.last_text.c_str());
        state.written += state.last_text + state.last_text + '\n';
        for (const char c : state.last_text) {
            console::put_char(c);
        }
        console::put_char(state.last_char);
        state.written += state.last_text + state.last_char;
        break;
    default:
        console::output::flush();
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const auto take = [&](std::size_t count) {
        const std::string_view part = all.substr(std::min(at, all.size()), count);
        at += part.size();
        return part;
    };
    const std::string_view count = take(1);
    const std::string_view operations = take(count.empty() ? 0 : static_cast<unsigned char>(count[0]) % 65);
    const std::string_view chunk_count = take(1);
    const std::string_view chunks =
        take(chunk_count.empty() ? 0 : static_cast<unsigned char>(chunk_count[0]) % 9);

    memory::input = {};
    memory::input.bytes = std::string(take(all.size()));
    for (const char c : chunks) {
        memory::input.chunks.push_back(static_cast<unsigned char>(c) + 1U);
    }
    memory::output.clear();
    memory::errors.clear();
    console::input::reset();

    run_state state;
    for (const char op : operations) {
        operate(state, static_cast<unsigned char>(op));
    }
    // What the reads left must be the end of the decoded input, whole and in order.
    std::string rest;
    for (int c = console::get_char(); c != console::end_of_input; c = console::get_char()) {
        rest += static_cast<char>(c);
    }
    const std::string text = decoded(memory::input.bytes);
    require(text.size() >= rest.size() && text.compare(text.size() - rest.size(), rest.size(), rest) == 0,
            "the input left after the reads is not the end of the input");

    console::output::flush();
    require(decoded(memory::output) == state.written, "the output does not decode to what was written");
    for (const std::string& line : memory::errors) {
        require(line.starts_with("fuzz: ") && line.ends_with("\n") && line.find('\n') == line.size() - 1,
                "a diagnostic that is not one line with the program's name");
    }
    return 0;
}
