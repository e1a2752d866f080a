/*
 * Reads a list of birthdays from JSON and answers which entry falls on a given day. loadBirthday()
 * fetches the text and hands it to parseBirthday(), which passes each element of the array through
 * readRecord() and the field table. Faults are logged and cost either the one record or, when the
 * outer structure is wrong, the whole list, which then comes back empty. The lookups scan the list
 * in file order.
 */
#include "game/events/Birthday.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "game/core/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace veradell::game {
namespace {

using json_record::Field;
using json_record::json;
using json_record::readInt;

const std::vector<Field<BirthdayData>>& recordFields() {
    static const std::vector<Field<BirthdayData>> fields{
        {"name", false, [](const json& v, BirthdayData& d) { return json_record::readText(v, d.name); }},
        {"gender", false, [](const json& v, BirthdayData& d) { return json_record::readGender(v, d.gender); }},
        {"Year", false, [](const json& v, BirthdayData& d) { return readInt(v, d.Year, 0, 9999); }},
        {"Month", true, [](const json& v, BirthdayData& d) { return readInt(v, d.Month, 1, 12); }},
        // Checked against the month once both are read.
        {"Day", true, [](const json& v, BirthdayData& d) { return readInt(v, d.Day, 1, 31); }},
        {"enable", false, [](const json& v, BirthdayData& d) { return json_record::readBool(v, d.enable); }},
    };
    return fields;
}

// The record, or nothing when one of its fields is wrong (logged).
std::optional<BirthdayData> readRecord(const json& record, const std::string& where) {
    std::optional<BirthdayData> data = json_record::readRecord(record, where, recordFields());
    if (!data) return std::nullopt;
    // A leap year's month lengths, so that 29 February is a day to list.
    if (data->Day > engine::DateTime::daysInMonth(2024, data->Month)) {
        // Day 31 with Month 4 passes the table's check of 1 to 31 but fails here, as April has 30
        // days.
        json_record::reportSkipped(json_record::recordLabel(record, where) + ": field \"Day\" is out of range (" +
                                   std::to_string(data->Day) + ", month " + std::to_string(data->Month) +
                                   " has no such day); record skipped");
        return std::nullopt;
    }
    return data;
}

// Year takes no part, so an entry comes round every year; one on 29 February matches in leap years
// only.
bool fallsOn(const BirthdayData& entry, const engine::DateTime& dateTime) {
    return entry.Day == dateTime.day && entry.Month == dateTime.month;
}

} // namespace

// Can be true while GetCurrentBirthday() finds nothing, when the day's entries are all disabled.
bool Birthday::FindBirthday(const engine::DateTime& dateTime) const {
    for (const BirthdayData& entry : BirtdayList)
        if (fallsOn(entry, dateTime)) return true;
    return false;
}

std::optional<BirthdayData> Birthday::GetCurrentBirthday(const engine::DateTime& dateTime) const {
    // A disabled entry doesn't end the search, so a later enabled one on the same day is still
    // found.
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
        // The index is the position in the file, counting skipped records: if the second of three
        // is bad, the message names BirtdayList[1] and two are kept.
        const std::string where = std::string(file) + ": BirtdayList[" + std::to_string(i) + "]";
        if (std::optional<BirthdayData> record = readRecord((*found)[i], where)) list.BirtdayList.push_back(*record);
    }
    return list;
}

std::shared_ptr<const Birthday> loadBirthday(std::string_view path) {
    const auto& resources = engine::World::current().service<engine::ResourceLoader>();
    // The full path serves the messages; loading uses the path as given.
    const std::string file = (resources.root() / path).string();
    const std::optional<std::string> text = resources.loadText(path);
    if (!text) {
        engine::Log::error(file + ": missing or unreadable");
        // Even on failure the caller gets a list, not a null pointer.
        return std::make_shared<const Birthday>();
    }
    return std::make_shared<const Birthday>(parseBirthday(*text, file));
}

} // namespace veradell::game
