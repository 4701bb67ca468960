// Checking a whole class: see class_check.hpp.
#include "class_check.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace class_report {

std::vector<submission> submissions(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(dir, error);
    if (error)
        throw std::runtime_error("cannot read the class folder " + dir + ": " + error.message());
    std::vector<submission> found;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        const std::string extension = path.extension().string();
        const bool source = extension == ".c" || extension == ".cpp";
        const bool folder = entry.is_directory(error);
        if (!folder && !source && !(entry.is_regular_file(error) && access(path.c_str(), X_OK) == 0))
            continue;
        const std::string learner = source && !folder ? path.stem().string() : name;
        found.push_back({learner, path.string()});
    }
    std::sort(found.begin(), found.end(),
              [](const submission& a, const submission& b) { return a.learner < b.learner; });
    return found;
}

unsigned processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

std::vector<learner> check_all(const std::vector<submission>& entries,
                               const std::function<learner(const submission&)>& check_one, unsigned jobs)
{
    std::vector<learner> results(entries.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++) {
            try {
                results[i] = check_one(entries[i]);
            } catch (const std::exception& e) {
                results[i] = learner{};
                results[i].problem = e.what();
            }
            results[i].name = entries[i].learner;
        }
    };
    std::vector<std::jthread> workers;
    const std::size_t count = std::min<std::size_t>(std::max(1U, jobs), entries.size());
    workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        workers.emplace_back(work);
    workers.clear();  // joins them, before the results are handed on
    return results;
}

}  // namespace class_report
