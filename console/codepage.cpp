/*
 * Converts between Windows-1254 bytes and UTF-8, with one table serving both directions. Encoding
 * looks a byte up by its position; decoding rebuilds a code point from a sequence and searches the
 * table for it. Bytes that have no meaning in the source encoding are passed through unchanged,
 * while a character that the code page lacks becomes a question mark. Decoding works in place and
 * can stop before a sequence cut off at the end of the text, so input may arrive in pieces.
 */
#include "codepage.hpp"

#include <array>

namespace console::codepage {
namespace {

// Code points of the bytes 128 to 255; 0 marks the seven bytes that Windows-1254 leaves undefined.
constexpr std::array<char32_t, 128> upper_half = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  // F8
};

constexpr bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `out` needs room for three bytes: the largest code point in the table is 0x2122, so a fourth is
// never needed.
std::size_t to_utf8(unsigned char byte, char* out)
{
    const char32_t code = byte < 0x80 ? byte : upper_half[byte - 0x80];
    if (byte < 0x80 || code == 0) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    // Byte 0xFE is 0x015F, which becomes C5 9F.
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    // Byte 0x80 is 0x20AC, which becomes E2 82 AC.
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

unsigned char from_code_point(char32_t code_point)
{
    if (code_point < 0x80) {
        return static_cast<unsigned char>(code_point);
    }
    // The position gives the byte: 0x011F is at 0x70, so it returns 0xF0. The 0 marks cannot
    // match, as code points below 0x80 have already returned.
    for (std::size_t i = 0; i < upper_half.size(); ++i) {
        if (upper_half[i] == code_point) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

// Each step writes one byte for one or more read, so `written` never passes `read` and the text
// can be overwritten as it is decoded. Unless `complete` is set, up to three bytes may stay unread
// at the end; the second value returned shows where they start.
decoded decode_utf8(char* text, std::size_t size, bool complete)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    // Plain ASCII before the first byte of the upper half is already what it decodes to.
    std::size_t read = 0;
    while (read < size && in[read] < 0x80) {
        ++read;
    }
    std::size_t written = read;
    while (read < size) {
        const unsigned char lead = in[read];
        if (lead < 0x80) {
            text[written++] = static_cast<char>(lead);
            ++read;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in, which rules out
        // overlong forms, surrogates and code points above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // Counts the bytes that fit the sequence so far; 0 means that it is malformed.
        std::size_t valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && read + valid < size) {
            const unsigned char next = in[read + valid];
            const bool fits = valid == 1 ? next >= low && next <= high : continuation(next);
            if (!fits) {
                valid = 0;
                break;
            }
            ++valid;
        }
        // A lone C5 at the end waits for its second byte; with `complete` set it is copied as it
        // stands.
        if (valid > 0 && valid < length && !complete) {
            break;  // the rest of the sequence has not arrived yet
        }
        // Only the lead byte is passed over, so the bytes after it are examined afresh: C5 41
        // gives C5 and then the letter A.
        if (valid != length || length == 0) {
            text[written++] = static_cast<char>(lead);
            ++read;
            continue;
        }
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. C5
        // 9F gives 5, then 0x015F, which is stored as 0xFE.
        char32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (in[read + k] & 0x3F);
        }
        text[written++] = static_cast<char>(from_code_point(code));
        read += length;
    }
    return {written, read};
}

}  // namespace console::codepage
