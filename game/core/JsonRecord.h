#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reading the records of a designer-edited JSON list: each field is checked
// as it is read, and a record with a wrong, missing or unknown field is
// logged (naming where it is, the record and the field) and left out.
namespace veradell::game::json_record {

using json = nlohmann::json;

// What is wrong with a field's value; empty when it was read.
using Problem = std::optional<std::string>;

Problem readInt(const json& value, int& out, int minimum, int maximum);
Problem readFloat(const json& value, float& out, float minimum, float maximum);
Problem readBool(const json& value, bool& out);
Problem readText(const json& value, std::string& out);

// A label naming a gender: "Boy" or "Girl".
template <class Gender>
Problem readGender(const json& value, Gender& out) {
    if (!value.is_string()) return "is not a text";
    const std::string gender = value.get<std::string>();
    if (gender != "Boy" && gender != "Girl") return "is neither \"Boy\" nor \"Girl\"";
    out = gender == "Boy" ? Gender::Boy : Gender::Girl;
    return std::nullopt;
}

template <class Record>
struct Field {
    const char* name;
    bool required;
    std::function<Problem(const json&, Record&)> read;
};

// `where` followed by the record's "name", when it has one.
std::string recordLabel(const json& record, const std::string& where);
// Logs why a record is left out, as an error.
void reportSkipped(const std::string& message);

// The record read field by field, or nothing when one is wrong (logged).
template <class Record>
std::optional<Record> readRecord(const json& record, const std::string& where,
                                 const std::vector<Field<Record>>& fields) {
    if (!record.is_object()) {
        reportSkipped(where + ": is not an object; skipped");
        return std::nullopt;
    }
    const std::string label = recordLabel(record, where);
    for (const auto& [name, value] : record.items()) {
        const bool known =
            std::any_of(fields.begin(), fields.end(), [&](const Field<Record>& field) { return name == field.name; });
        if (!known) {
            reportSkipped(label + ": unknown field \"" + name + "\"; record skipped");
            return std::nullopt;
        }
    }
    Record data;
    for (const Field<Record>& field : fields) {
        auto found = record.find(field.name);
        if (found == record.end()) {
            if (!field.required) continue;
            reportSkipped(label + ": field \"" + field.name + "\" is missing; record skipped");
            return std::nullopt;
        }
        if (Problem problem = field.read(*found, data)) {
            reportSkipped(label + ": field \"" + field.name + "\" " + *problem + "; record skipped");
            return std::nullopt;
        }
    }
    return data;
}

} // namespace veradell::game::json_record
