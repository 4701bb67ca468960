// A class folder's entries: see class_folder.hpp.
#include "class_folder.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace class_report {
namespace {

namespace fs = std::filesystem;

// Case counts here: `.CPP` is not a source, and why_not then tells the learner how to rename it.
bool is_source(const fs::path& path)
{
    return path.extension() == ".c" || path.extension() == ".cpp";
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Why an entry that is none of a folder, a .c or .cpp file or an executable is not checked.
std::string why_not(const fs::path& path, const fs::file_status& st)
{
    const std::string extension = lowercase(path.extension().string());
    // Tested first, and it can only be true because the caller's status is that of the link
    // itself, not of its target.
    if (fs::is_symlink(st))
        return "a symbolic link: not followed";
    if (!fs::is_regular_file(st))
        return "neither a file nor a folder";
    // Sources spelt in lower case were accepted by learner_of before this, so only other spellings
    // arrive: `ada.CPP` is told to become `ada.cpp`.
    if (extension == ".c" || extension == ".cpp")
        return "its name ends in " + path.extension().string() +
               ": only .c and .cpp are compiled; rename it " + path.stem().string() + extension;
    if (extension == ".cc" || extension == ".cxx" || extension == ".c++")
        return "only .c and .cpp are compiled: rename it " + path.stem().string() + ".cpp";
    for (const char* archive : {".zip", ".tar", ".gz", ".tgz", ".xz", ".bz2", ".7z", ".rar"}) {
        // Only the last extension is compared, so `ada.tar.gz` is caught by `.gz`.
        if (extension == archive)
            return "an archive: unpack it into a folder named after the learner";
    }
    return "neither a .c or .cpp file, a folder nor an executable";
}

// What an entry is as a submission, or empty with `why` set.
std::string learner_of(const fs::directory_entry& entry, std::string& why)
{
    const fs::path& path = entry.path();
    std::string name = path.filename().string();
    std::error_code error;
    // The link is not followed, so a link to a folder or a source passes none of the tests below.
    // A failed status passes none either and ends in why_not, which is why `error` is not looked
    // at.
    const fs::file_status st = entry.symlink_status(error);
    if (name.empty() || name[0] == '.') {
        why = "hidden: left out";
        return "";
    }
    // A folder's name is taken whole, dots included, whereas a source loses its extension.
    if (fs::is_directory(st))
        return name;
    if (fs::is_regular_file(st) && is_source(path))
        return path.stem().string();
    // An executable counts only without an extension, so an archive or a script that happens to
    // have its execute bit set is still refused.
    if (fs::is_regular_file(st) && access(path.c_str(), X_OK) == 0 && !path.has_extension())
        return name;
    why = why_not(path, st);
    return "";
}

std::vector<fs::directory_entry> entries_of(const std::string& dir)
{
    // The error code turns a folder that cannot be opened into a runtime_error naming it, which
    // class_command reports before returning 2. A learner's folder in a homework goes through here
    // too.
    std::error_code error;
    fs::directory_iterator listing(dir, error);
    if (error)
        throw std::runtime_error("cannot read the class folder " + dir + ": " + error.message());
    std::vector<fs::directory_entry> all(fs::begin(listing), fs::end(listing));
    // A directory is listed in no particular order; sorting makes each run alike and settles which
    // of two hand-ins for one exercise comes first.
    std::sort(all.begin(), all.end());
    return all;
}

// put_together relies on this order: it collects the learners by comparing each name with the last
// one only, so one learner's entries must be next to each other.
void sort_found(class_entries& e)
{
    std::sort(e.found.begin(), e.found.end(), [](const submission& a, const submission& b) {
        return a.learner != b.learner ? a.learner < b.learner : a.program < b.program;
    });
}

}  // namespace

// One level deep: each entry is a learner, and `program` is not set, as the exercise comes from
// the options.
class_entries submissions(const std::string& dir)
{
    class_entries e;
    for (const fs::directory_entry& entry : entries_of(dir)) {
        std::string why;
        const std::string learner = learner_of(entry, why);
        if (learner.empty())
            e.not_checked.push_back({entry.path().filename().string(), why});
        else
            e.found.push_back({learner, entry.path().string()});
    }
    sort_found(e);
    return e;
}

// Two levels deep: the outer entries are learners, the inner ones exercises. An entry refused at
// either level is noted with its reason and the rest go on.
class_entries homework_submissions(const std::string& dir, const std::vector<std::string>& programs)
{
    class_entries e;
    const std::set<std::string> known(programs.begin(), programs.end());
    for (const fs::directory_entry& learner : entries_of(dir)) {
        const std::string name = learner.path().filename().string();
        std::error_code error;
        if (name.empty() || name[0] == '.') {
            e.not_checked.push_back({name, "hidden: left out"});
            continue;
        }
        if (!fs::is_directory(learner.symlink_status(error))) {
            e.not_checked.push_back({name, "a homework is handed in as a folder for each learner"});
            continue;
        }
        for (const fs::directory_entry& entry : entries_of(learner.path().string())) {
            std::string why;
            // The naming rule for learners serves for exercises here: `loops`, `loops.c` and
            // `loops.cpp` all mean `loops`.
            const std::string program = learner_of(entry, why);
            const std::string shown_name = name + "/" + entry.path().filename().string();
            if (program.empty()) {
                e.not_checked.push_back({shown_name, why});
            } else if (!known.contains(program)) {
                // The example in the message is the first exercise by name, so `programs` must
                // hold at least one.
                e.not_checked.push_back({shown_name, "not named after an exercise (such as " +
                                                         *known.begin() + ".c or a folder " + *known.begin() +
                                                         ")"});
            } else if (std::any_of(e.found.begin(), e.found.end(), [&](const submission& s) {
                           // The first hand-in in sorted order stands: with `loops.c` and
                           // `loops.cpp` in one folder, `loops.c` is checked and the other is
                           // noted.
                           return s.learner == name && s.program == program;
                       })) {
                e.not_checked.push_back({shown_name, "a second hand-in of " + program});
            } else {
                e.found.push_back({name, entry.path().string(), program});
            }
        }
    }
    sort_found(e);
    return e;
}

// Gives the text used to look for copies. Only files directly in a submission's folder are
// considered, not those in its subfolders.
std::string source_of(const std::string& path)
{
    std::error_code error;
    fs::path source = path;
    if (fs::is_directory(path, error)) {
        // Cleared so that a folder holding no source leaves an empty path, and so an empty text.
        source.clear();
        for (const auto& entry : fs::directory_iterator(path, error)) {
            if (entry.is_regular_file(error) && is_source(entry.path()))
                source = entry.path();
        }
    }
    // An executable has no text to compare; put_together leaves empty texts out of the search for
    // copies.
    if (source.empty() || !is_source(source))
        return "";
    std::ifstream in(source, std::ios::binary);
    // Reads at most 1 MiB (1 << 20 bytes), then shrinks to what was read; a file that cannot be
    // opened reads 0 bytes and gives an empty text.
    std::string text(1 << 20, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace class_report
