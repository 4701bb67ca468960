// Copies among a class's sources: identical ones, comments and blanks aside, and near-copies by
// their token fingerprints (k-grams of tokens whose names and literals are made alike, winnowed),
// so that a renamed variable or a moved comment does not hide a copy.
#pragma once

#include <string>
#include <vector>

#include "class_report.hpp"

namespace class_report {

struct source_text {
    std::string learner;
    std::string text;
};

// Near-copies at least this alike (the share of fingerprints the two have in common, of all
// either has) are listed.
constexpr double near_copy_threshold = 0.8;

copies find_copies(const std::vector<source_text>& sources);

// The tokens of a C or C++ source, comments and blanks left out; with `alike`, every name that
// is not a keyword made `n` and every literal `0` or `""`.
std::vector<std::string> tokens(const std::string& text, bool alike);

}  // namespace class_report
