#include "game/events/Birthday.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace veradell::game {
namespace {

using nlohmann::json;

// What is wrong with a field's value; empty when it was read.
using Problem = std::optional<std::string>;

Problem readInt(const json& value, int& out, int minimum, int maximum) {
    if (!value.is_number_integer()) return "is not a whole number";
    const auto number = value.get<long long>();
    if (number < minimum || number > maximum)
        return "is out of range (" + std::to_string(number) + ", not " + std::to_string(minimum) + " to " +
               std::to_string(maximum) + ")";
    out = static_cast<int>(number);
    return std::nullopt;
}

Problem readGender(const json& value, BirthdayData::Gender& out) {
    if (!value.is_string()) return "is not a text";
    const std::string gender = value.get<std::string>();
    if (gender != "Boy" && gender != "Girl") return "is neither \"Boy\" nor \"Girl\"";
    out = gender == "Boy" ? BirthdayData::Gender::Boy : BirthdayData::Gender::Girl;
    return std::nullopt;
}

struct Field {
    const char* name;
    bool required;
    std::function<Problem(const json&, BirthdayData&)> read;
};

const std::vector<Field>& recordFields() {
    static const std::vector<Field> fields{
        {"name", false,
         [](const json& v, BirthdayData& d) -> Problem {
             if (!v.is_string()) return "is not a text";
             d.name = v.get<std::string>();
             return std::nullopt;
         }},
        {"gender", false, [](const json& v, BirthdayData& d) { return readGender(v, d.gender); }},
        {"Year", false, [](const json& v, BirthdayData& d) { return readInt(v, d.Year, 0, 9999); }},
        {"Month", true, [](const json& v, BirthdayData& d) { return readInt(v, d.Month, 1, 12); }},
        // Checked against the month once both are read.
        {"Day", true, [](const json& v, BirthdayData& d) { return readInt(v, d.Day, 1, 31); }},
        {"enable", false,
         [](const json& v, BirthdayData& d) -> Problem {
             if (!v.is_boolean()) return "is not true or false";
             d.enable = v.get<bool>();
             return std::nullopt;
         }},
    };
    return fields;
}

bool isKnownField(const std::string& name) {
    for (const Field& field : recordFields())
        if (name == field.name) return true;
    return false;
}

// The record, or nothing when one of its fields is wrong (logged).
std::optional<BirthdayData> readRecord(const json& record, const std::string& where) {
    if (!record.is_object()) {
        engine::Log::error(where + ": is not an object; skipped");
        return std::nullopt;
    }
    const std::string label = where + (record.contains("name") && record["name"].is_string()
                                           ? " (\"" + record["name"].get<std::string>() + "\")"
                                           : std::string());
    for (const auto& [name, value] : record.items())
        if (!isKnownField(name)) {
            engine::Log::error(label + ": unknown field \"" + name + "\"; record skipped");
            return std::nullopt;
        }
    BirthdayData data;
    for (const Field& field : recordFields()) {
        auto found = record.find(field.name);
        if (found == record.end()) {
            if (!field.required) continue;
            engine::Log::error(label + ": field \"" + field.name + "\" is missing; record skipped");
            return std::nullopt;
        }
        if (Problem problem = field.read(*found, data)) {
            engine::Log::error(label + ": field \"" + field.name + "\" " + *problem + "; record skipped");
            return std::nullopt;
        }
    }
    // A leap year's month lengths, so that 29 February is a day to list.
    if (data.Day > engine::DateTime::daysInMonth(2024, data.Month)) {
        engine::Log::error(label + ": field \"Day\" is out of range (" + std::to_string(data.Day) + ", month " +
                           std::to_string(data.Month) + " has no such day); record skipped");
        return std::nullopt;
    }
    return data;
}

bool fallsOn(const BirthdayData& entry, const engine::DateTime& dateTime) {
    return entry.Day == dateTime.day && entry.Month == dateTime.month;
}

} // namespace

bool Birthday::FindBirthday(const engine::DateTime& dateTime) const {
    for (const BirthdayData& entry : BirtdayList)
        if (fallsOn(entry, dateTime)) return true;
    return false;
}

std::optional<BirthdayData> Birthday::GetCurrentBirthday(const engine::DateTime& dateTime) const {
    for (const BirthdayData& entry : BirtdayList)
        if (entry.enable && fallsOn(entry, dateTime)) return entry;
    return std::nullopt;
}

Birthday parseBirthday(std::string_view text, std::string_view file) {
    Birthday list;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        engine::Log::error(std::string(file) + ": not valid JSON: " + error.what());
        return list;
    }
    if (!root.is_object()) {
        engine::Log::error(std::string(file) + ": the top level is not an object");
        return list;
    }
    auto found = root.find("BirtdayList");
    if (found == root.end()) {
        engine::Log::error(std::string(file) + ": \"BirtdayList\" is missing");
        return list;
    }
    if (!found->is_array()) {
        engine::Log::error(std::string(file) + ": \"BirtdayList\" is not an array of records");
        return list;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        const std::string where = std::string(file) + ": BirtdayList[" + std::to_string(i) + "]";
        if (std::optional<BirthdayData> record = readRecord((*found)[i], where)) list.BirtdayList.push_back(*record);
    }
    return list;
}

std::shared_ptr<const Birthday> loadBirthday(std::string_view path) {
    const auto& resources = engine::World::current().service<engine::ResourceLoader>();
    const std::string file = (resources.root() / path).string();
    const std::optional<std::string> text = resources.loadText(path);
    if (!text) {
        engine::Log::error(file + ": missing or unreadable");
        return std::make_shared<const Birthday>();
    }
    return std::make_shared<const Birthday>(parseBirthday(*text, file));
}

} // namespace veradell::game
