// Drives the console library for its tests: each argument is one operation, done in order, and
// each read reports what it did on standard output as one line.
//
//   d f        try_read of an int / a float        D F   the plain reads
//   wN WN      try_read_word, capacity N (warn / drop)
//   lN LN      try_read_line, capacity N (warn / drop)
//   c          try_read_char                       g     get_char
//   x          discard_input                       k     wait_for_key
//   n          skip_line
//   pTEXT      print TEXT                          sMS   sleep MS milliseconds
//   bN         print N bytes in one call: "abc...xyz" and a Windows-1254 ü over and over
//   hHEX       print the bytes written in hexadecimal (for bytes a command line cannot carry
//              everywhere: Windows passes arguments through its own code page)
//   vHEX       warn with the bytes written in hexadecimal as the message
//   r          get_char until the end of input, reported as one line
//   a          try_read of floats until the end of input, each reported as a line: its status and,
//              when stored, its bits in hexadecimal (a line it cannot read is skipped)
//   eFORMAT    for each word of the input, a double's bits in hexadecimal, print FORMAT with that
//              double and a line break
// Texts and characters are reported escaped, so that every byte is seen as it is: printable ASCII
// as itself, a backslash as \\, a line break, carriage return, tab and zero byte as \n, \r, \t and
// \0, and any other byte (UTF-8 and Windows-1254 letters too) as \xHH.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "console.hpp"

namespace {

const char* name_of(console::status s)
{
    switch (s) {
    case console::status::stored:
        return "stored";
    case console::status::not_a_number:
        return "not_a_number";
    case console::status::out_of_range:
        return "out_of_range";
    case console::status::end_of_input:
        return "end_of_input";
    }
    return "?";
}

void print_escaped(const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            console::print("\\\\");
            break;
        case '\n':
            console::print("\\n");
            break;
        case '\r':
            console::print("\\r");
            break;
        case '\t':
            console::print("\\t");
            break;
        case '\0':
            console::print("\\0");
            break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                console::put_char(static_cast<char>(c));
            } else {
                console::print("\\x%02x", c);
            }
        }
    }
}

template <std::size_t N>
void text_read(char op, console::overflow rest)
{
    char buffer[N];
    std::memset(buffer, '#', N);
    const bool line = op == 'l' || op == 'L';
    const console::status got =
        line ? console::try_read_line(buffer, rest) : console::try_read_word(buffer, rest);
    console::print("%c %s", op, name_of(got));
    if (got == console::status::stored) {
        console::print(" ");
        print_escaped(buffer, N);  // the whole buffer, to show that nothing beyond the text changed
    }
    console::print("\n");
}

void text_read(char op, int capacity)
{
    const auto rest = op == 'w' || op == 'l' ? console::overflow::warn : console::overflow::drop;
    switch (capacity) {
    case 1:
        return text_read<1>(op, rest);
    case 2:
        return text_read<2>(op, rest);
    case 4:
        return text_read<4>(op, rest);
    case 10:
        return text_read<10>(op, rest);
    case 100:
        return text_read<100>(op, rest);
    default:
        console::fail("no buffer of capacity %d", capacity);
    }
}

void read_all_reals()
{
    for (;;) {
        float value = 0;
        const console::status got = console::try_read(value);
        if (got == console::status::end_of_input) {
            return;
        }
        console::print("%s", name_of(got));
        if (got == console::status::stored) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            console::print(" %08lx", static_cast<unsigned long>(bits));
        } else if (got == console::status::not_a_number) {
            console::skip_line();
        }
        console::print("\n");
    }
}

void print_all_doubles(const char* format)
{
    char word[17];
    while (console::try_read_word(word) == console::status::stored) {
        const std::uint64_t bits = std::strtoull(word, nullptr, 16);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        console::print(format, value);
        console::print("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (int a = 1; a < argc; ++a) {
        const char op = argv[a][0];
        const char* rest = argv[a] + 1;
        switch (op) {
        case 'd': {
            int value = -7;
            const console::status got = console::try_read(value);
            console::print("d %s %d\n", name_of(got), value);
            break;
        }
        case 'D': {
            int value = 0;
            console::read(value);
            console::print("D %d\n", value);
            break;
        }
        case 'f': {
            float value = -7.0F;
            const console::status got = console::try_read(value);
            console::print("f %s %.9g\n", name_of(got), static_cast<double>(value));
            break;
        }
        case 'F': {
            float value = 0;
            console::read(value);
            console::print("F %.9g\n", static_cast<double>(value));
            break;
        }
        case 'w':
        case 'W':
        case 'l':
        case 'L':
            text_read(op, std::atoi(rest));
            break;
        case 'c': {
            char c = '#';
            const console::status got = console::try_read_char(c);
            console::print("c %s ", name_of(got));
            print_escaped(&c, 1);
            console::print("\n");
            break;
        }
        case 'g':
            console::print("g %d\n", console::get_char());
            break;
        case 'x':
            console::discard_input();
            console::print("x\n");
            break;
        case 'n':
            console::skip_line();
            console::print("n\n");
            break;
        case 'k':
            console::wait_for_key();
            console::print("k\n");
            break;
        case 'p':
            console::print("%s", rest);
            break;
        case 'h':
            for (const char* digits = rest; digits[0] != '\0' && digits[1] != '\0'; digits += 2) {
                const char pair[3] = {digits[0], digits[1], '\0'};
                console::put_char(static_cast<char>(std::strtol(pair, nullptr, 16)));
            }
            break;
        case 'v': {
            std::string text;
            for (const char* digits = rest; digits[0] != '\0' && digits[1] != '\0'; digits += 2) {
                const char pair[3] = {digits[0], digits[1], '\0'};
                text.push_back(static_cast<char>(std::strtol(pair, nullptr, 16)));
            }
            console::warn("%s", text.c_str());
            break;
        }
        case 'b': {
            const auto size = static_cast<std::size_t>(std::atol(rest));
            std::string text(size, ' ');
            for (std::size_t i = 0; i < size; ++i) {
                text[i] = i % 27 == 26 ? '\xFC' : static_cast<char>('a' + i % 27);
            }
            console::print("%s", text.c_str());
            break;
        }
        case 's':
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(rest)));
            break;
        case 'r': {
            console::print("r ");
            for (int c = console::get_char(); c != console::end_of_input; c = console::get_char()) {
                const char byte = static_cast<char>(c);
                print_escaped(&byte, 1);
            }
            console::print("\n");
            break;
        }
        case 'a':
            read_all_reals();
            break;
        case 'e':
            print_all_doubles(rest);
            break;
        default:
            console::fail("unknown operation %s", argv[a]);
        }
    }
    return 0;
}
