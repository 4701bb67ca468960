// Reads the exercises' data file and reads and writes rows/rows.json, with JSON for Modern C++.
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rows.hpp"

namespace console_exercises {
namespace {

using json = nlohmann::json;

// These words are the stored form in the rows' JSON and must stay in step with kind_of, or saved
// rows no longer load. A line falls under the default.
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

// The inverse of kind_name. The match is exact, and an unknown word throws, so it is never taken
// for a line.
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

// Every field is required: at() throws when one is missing and get() when its type is wrong. Names
// of groups, final breaks and step kinds are turned into their enums here, so an unknown one stops
// the load before any check runs.
row row_of(const json& r)
{
    row one;
    one.program = r.at("program").get<std::string>();
    one.name = r.at("name").get<std::string>();
    const std::string group = r.at("group").get<std::string>();
    const auto g = group_named(group);
    if (!g) {
        throw std::runtime_error("no such group: " + group);
    }
    one.group = *g;
    one.tries = r.at("tries").get<std::string>();
    one.screen = r.at("screen").get<std::string>();
    const std::string final_break = r.at("final_break").get<std::string>();
    const auto f = final_break_named(final_break);
    if (!f) {
        throw std::runtime_error("no such final line break: " + final_break);
    }
    one.final_break = *f;
    one.status = r.at("status").get<int>();
    one.page = r.at("page").get<bool>();
    for (const json& s : r.at("steps")) {
        one.steps.push_back({kind_of(s.at("kind").get<std::string>()), s.at("text").get<std::string>(),
                             s.at("before").get<std::string>()});
    }
    return one;
}

// The mirror of row_of: a field added to one has to be added to the other, since row_of refuses a
// row that lacks a field it reads.
json json_of(const row& r)
{
    json steps = json::array();
    for (const step& s : r.steps) {
        steps.push_back({{"kind", kind_name(s.what)}, {"text", s.text}, {"before", s.before}});
    }
    return {{"program", r.program},
            {"name", r.name},
            {"group", group_name(r.group)},
            {"tries", r.tries},
            {"steps", steps},
            {"screen", r.screen},
            {"final_break", final_break_name(r.final_break)},
            {"page", r.page},
            {"status", r.status}};
}

}  // namespace

// Accepts both the full data file and the rows alone: the version and programs may be absent, but
// "rows" must be there. The build_ fields are not read here and stay empty.
exercises load(const std::string& path)
{
    // Binary mode keeps the bytes as they are, with no translation of line breaks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the exercises' data file " + path);
    }
    try {
        const json doc = json::parse(in);
        exercises data;
        data.version = doc.value("version", "");
        for (const json& p : doc.value("programs", json::array())) {
            // A program's group is kept as plain text and not checked, because it is a topic such
            // as arrays and not one of the row groups. Only the Turkish page may be missing.
            data.programs.push_back({p.at("name").get<std::string>(), p.at("group").get<std::string>(),
                                     p.at("description").get<std::string>(), p.at("page").get<std::string>(),
                                     p.value("page_tr", "")});
        }
        for (const json& r : doc.at("rows")) {
            data.rows.push_back(row_of(r));
        }
        return data;
    } catch (const std::exception& e) {
        // Parse errors, missing fields and the unknown names from row_of all end up here, so each
        // gets the path in front.
        throw std::runtime_error(path + ": " + e.what());
    }
}

std::vector<row> rows_of(const std::string& text)
{
    std::vector<row> rows;
    try {
        const json doc = json::parse(text);
        for (const json& r : doc.at("rows")) {
            rows.push_back(row_of(r));
        }
    } catch (const json::exception& e) {
        throw std::runtime_error(e.what());
    }
    return rows;
}

void save_rows(const std::vector<row>& rows, const std::string& path)
{
    json doc;
    doc["rows"] = json::array();
    for (const row& r : rows) {
        doc["rows"].push_back(json_of(r));
    }
    std::ofstream out(path, std::ios::binary);
    try {
        // Unlike the report, this keeps dump's strict handling: text that is not UTF-8 throws,
        // because a replaced byte would silently change what programs are checked against.
        out << doc.dump(1) << '\n';
    } catch (const json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    // A file that could not be opened leaves the stream failed and the output above without
    // effect, so this one test covers opening as well as writing.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace console_exercises
