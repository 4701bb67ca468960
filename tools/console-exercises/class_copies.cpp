// Copies among a class's sources: see class_copies.hpp.
#include "class_copies.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace class_report {
namespace {

// Tokens in a fingerprint's k-gram, and the window winnowing keeps the least hash of: any run of
// window + k - 1 tokens in common is found.
constexpr std::size_t k = 5;
// With k = 5, a run of 8 common tokens gives 4 hashes in a row, which is one full window in both
// sources, so both keep the same least hash from it.
constexpr std::size_t window = 4;

bool is_keyword(const std::string& word)
{
    // Words in this set keep their spelling under `alike`, while other names all become `n`.
    // `std`, `include` and `define` are not keywords of the language but are kept apart in the
    // same way.
    static const std::set<std::string> keywords = {
        "auto",   "bool",    "break",     "case",     "char",    "const",    "continue", "default",
        "do",     "double",  "else",      "enum",     "extern",  "float",    "for",      "goto",
        "if",     "int",     "long",      "register", "return",  "short",    "signed",   "sizeof",
        "static", "struct",  "switch",    "typedef",  "union",   "unsigned", "void",     "volatile",
        "while",  "class",   "namespace", "using",    "std",     "include",  "define",   "true",
        "false",  "nullptr", "new",       "delete",   "template"};
    return keywords.contains(word);
}

bool name_char(char c)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Fewer than k tokens give no hashes and so an empty set; the order and number of repeats of a
// fingerprint are not kept.
std::set<std::size_t> fingerprints(const std::vector<std::string>& tokens)
{
    std::vector<std::size_t> hashes;
    // Written as a sum, since `tokens.size() - k` would wrap round for a source shorter than k
    // tokens.
    for (std::size_t i = 0; i + k <= tokens.size(); ++i) {
        std::string gram;
        // The blank after each token keeps `a b` and `ab` from making the same gram.
        for (std::size_t j = i; j < i + k; ++j)
            gram.append(tokens[j]).push_back(' ');
        hashes.push_back(std::hash<std::string>{}(gram));
    }
    std::set<std::size_t> kept;
    // 5 to 7 tokens give 1 to 3 hashes, too few for a window, so all are kept.
    if (hashes.size() < window) {
        kept.insert(hashes.begin(), hashes.end());
        return kept;
    }
    // The window slides by one hash: 10 tokens give 6 hashes and 3 windows, hence at most 3
    // fingerprints, fewer when neighbouring windows share their least hash.
    for (std::size_t i = 0; i + window <= hashes.size(); ++i)
        kept.insert(*std::min_element(hashes.begin() + static_cast<std::ptrdiff_t>(i),
                                      hashes.begin() + static_cast<std::ptrdiff_t>(i + window)));
    return kept;
}

// The shared fingerprints over those in either set: two sets of 9 with 8 in common give 8 / (9 + 9
// - 8) = 0.8, which just reaches near_copy_threshold.
double similarity(const std::set<std::size_t>& a, const std::set<std::size_t>& b)
{
    std::size_t common = 0;
    for (const std::size_t h : a)
        common += b.contains(h) ? 1 : 0;
    const std::size_t all = a.size() + b.size() - common;
    // Two sources too short for fingerprints count as unlike, and the division by zero is avoided.
    return all == 0 ? 0 : static_cast<double>(common) / static_cast<double>(all);
}

}  // namespace

std::vector<std::string> tokens(const std::string& text, bool alike)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            // Stops on the newline, which the next turn skips as a blank; without one, npos is cut
            // down to the end of the text.
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. That step can pass the end of the text, hence the min below. A literal left
            // open ends at its line.
            while (end < text.size() && text[end] != c && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            if (alike)
                out.emplace_back(c == '"' ? "\"\"" : "''");
            else
                out.push_back(text.substr(i, end - i));
            i = end;
        } else if (name_char(c)) {
            std::size_t end = i;
            while (end < text.size() && name_char(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            // The first character decides: `0x1F` is one number, while `1.5` comes out as three
            // tokens, `0`, `.` and `0`.
            const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
            if (alike && (number || !is_keyword(word)))
                out.emplace_back(number ? "0" : "n");
            else
                out.push_back(word);
            i = end;
        } else {
            // Operators are split into single characters: `<<` is two tokens.
            out.emplace_back(1, c);
            ++i;
        }
    }
    return out;
}

copies find_copies(const std::vector<source_text>& sources)
{
    copies found;
    // Identical: the same tokens, in groups by their text.
    std::map<std::string, std::vector<std::string>> by_text;
    for (const source_text& s : sources) {
        std::string joined;
        for (const std::string& t : tokens(s.text, false))
            joined.append(t).push_back(' ');
        by_text[joined].push_back(s.learner);
    }
    std::map<std::string, std::size_t> group_index;
    std::size_t groups = 0;
    for (const auto& [text, learners] : by_text) {
        // The index is kept by learner name, so each learner should come with one source per call.
        for (const std::string& l : learners)
            group_index[l] = groups;
        ++groups;
        if (learners.size() > 1)
            found.identical.push_back(learners);
    }
    std::vector<std::set<std::size_t>> prints;
    prints.reserve(sources.size());
    // Fingerprints are taken once for each source, before the loop over pairs, which compares each
    // two sources once.
    for (const source_text& s : sources)
        prints.push_back(fingerprints(tokens(s.text, true)));
    for (std::size_t a = 0; a < sources.size(); ++a) {
        for (std::size_t b = a + 1; b < sources.size(); ++b) {
            if (group_index[sources[a].learner] == group_index[sources[b].learner])
                continue;  // already listed as identical
            const double alike = similarity(prints[a], prints[b]);
            if (alike >= near_copy_threshold)
                found.similar.push_back({sources[a].learner, sources[b].learner, alike});
        }
    }
    std::sort(found.similar.begin(), found.similar.end(),
              [](const near_copy& x, const near_copy& y) { return x.similarity > y.similarity; });
    return found;
}

}  // namespace class_report
