#include "rows.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace console_exercises {
namespace {

using json = nlohmann::json;

const char* kind_name(step::kind k)
{
    switch (k) {
    case step::kind::key:
        return "key";
    case step::kind::end_of_input:
        return "end of input";
    default:
        return "line";
    }
}

step::kind kind_of(const std::string& name)
{
    if (name == "key") {
        return step::kind::key;
    }
    if (name == "end of input") {
        return step::kind::end_of_input;
    }
    if (name == "line") {
        return step::kind::line;
    }
    throw std::runtime_error("no such step: " + name);
}

}  // namespace

exercises load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the exercises' data file " + path);
    }
    try {
        const json doc = json::parse(in);
        exercises data;
        data.version = doc.at("version").get<std::string>();
        data.build_root = doc.value("build_root", "");
        data.build_include = doc.value("build_include", "");
        data.build_library = doc.value("build_library", "");
        data.build_flags = doc.value("build_flags", "");
        for (const json& p : doc.at("programs")) {
            data.programs.push_back({p.at("name").get<std::string>(), p.at("group").get<std::string>(),
                                     p.at("description").get<std::string>(),
                                     p.at("page").get<std::string>()});
        }
        for (const json& r : doc.at("rows")) {
            row one;
            one.program = r.at("program").get<std::string>();
            one.name = r.at("name").get<std::string>();
            one.group = r.at("group").get<std::string>();
            one.tries = r.at("tries").get<std::string>();
            one.screen = r.at("screen").get<std::string>();
            one.final_break_optional = r.at("final_break_optional").get<bool>();
            one.status = r.at("status").get<int>();
            one.page = r.value("page", false);
            for (const json& s : r.at("steps")) {
                one.steps.push_back({kind_of(s.at("kind").get<std::string>()),
                                     s.at("text").get<std::string>(), s.at("before").get<std::string>()});
            }
            data.rows.push_back(std::move(one));
        }
        return data;
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

void save(const exercises& data, const std::string& path)
{
    json doc;
    doc["version"] = data.version;
    if (!data.build_include.empty()) {
        doc["build_root"] = data.build_root;
        doc["build_include"] = data.build_include;
        doc["build_library"] = data.build_library;
        doc["build_flags"] = data.build_flags;
    }
    doc["programs"] = json::array();
    for (const program_info& p : data.programs) {
        doc["programs"].push_back(
            {{"name", p.name}, {"group", p.group}, {"description", p.description}, {"page", p.page}});
    }
    doc["rows"] = json::array();
    for (const row& r : data.rows) {
        json steps = json::array();
        for (const step& s : r.steps) {
            steps.push_back({{"kind", kind_name(s.what)}, {"text", s.text}, {"before", s.before}});
        }
        doc["rows"].push_back({{"program", r.program},
                               {"name", r.name},
                               {"group", r.group},
                               {"tries", r.tries},
                               {"steps", steps},
                               {"screen", r.screen},
                               {"final_break_optional", r.final_break_optional},
                               {"page", r.page},
                               {"status", r.status}});
    }
    std::ofstream out(path, std::ios::binary);
    try {
        out << doc.dump(1) << '\n';
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace console_exercises
