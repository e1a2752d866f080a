/*
 * Turns a roster file into NPC records. Loading reads the text, parsing checks the top level, and
 * readList passes each array element through the table in recordFields. Failures are logged where
 * they are found and cost only their own part: a bad record is dropped, a list of the wrong type
 * comes back empty, and unreadable text gives an empty roster. The field readers return a Problem
 * with the reason, or nullopt when the value is good.
 */
#include "game/npc/NPCConfiguration.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "game/core/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace veradell::game {
namespace {

using json_record::Field;
using json_record::json;
using json_record::Problem;
using json_record::readBool;
using json_record::readText;

constexpr int kLargestNumber = 1000000;
constexpr float kLargestMeasure = 10000.0f;

// Each field passes its own minimum while the upper bound is the same for all of them; readFloat
// below works the same way.
Problem readInt(const json& value, int& out, int minimum) {
    return json_record::readInt(value, out, minimum, kLargestNumber);
}

Problem readFloat(const json& value, float& out, float minimum) {
    return json_record::readFloat(value, out, minimum, kLargestMeasure);
}

// `count` finite numbers of at most 100000 in size.
Problem readNumbers(const json& value, float* out, std::size_t count) {
    if (!value.is_array() || value.size() != count) return "is not an array of " + std::to_string(count) + " numbers";
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return "is not an array of " + std::to_string(count) + " numbers";
        const double number = value[i].get<double>();
        // The comparison is made on the double, before narrowing to float, and is written as a
        // negated "in range" so that a NaN would fail it too.
        if (!(number >= -100000.0 && number <= 100000.0)) return "is out of range (" + value.dump() + ")";
        // Entries are written as they pass, so a failure can leave `out` partly filled: [1, "a",
        // 2] stores the 1 and then reports a problem. Callers therefore read into a local array.
        out[i] = static_cast<float>(number);
    }
    return std::nullopt;
}

Problem readPosition(const json& value, NPCData& data) {
    float n[3];
    Problem problem = readNumbers(value, n, 3);
    // The record is touched only when all three numbers were good, so a rejected value cannot
    // leave half a position behind.
    if (!problem) data.initPosition = {n[0], n[1], n[2]};
    return problem;
}

// [x, y, z, w], as it is stored; spawning makes it a unit rotation.
Problem readRotation(const json& value, NPCData& data) {
    float n[4];
    Problem problem = readNumbers(value, n, 4);
    if (!problem) data.rotationInit = {n[0], n[1], n[2], n[3]};
    return problem;
}

// The table that drives record reading: the JSON key, whether the field is required, and the
// reader that checks and stores it. Only nameKey and initPosition are marked true. It is built on
// the first call and shared by both lists; a new field in the file needs a row here to be read.
const std::vector<Field<NPCData>>& recordFields() {
    static const std::vector<Field<NPCData>> fields{
        {"nameKey", true, [](const json& v, NPCData& d) { return readInt(v, d.nameKey, 0); }},
        {"name", false, [](const json& v, NPCData& d) { return readText(v, d.name); }},
        {"isEnable", false, [](const json& v, NPCData& d) { return readBool(v, d.isEnable); }},
        {"gender", false, [](const json& v, NPCData& d) { return json_record::readGender(v, d.gender); }},
        {"initPosition", true, readPosition},
        {"rotationInit", false, readRotation},
        {"CosmeticID", false, [](const json& v, NPCData& d) { return readInt(v, d.CosmeticID, 0); }},
        {"CosmeticIDHat", false, [](const json& v, NPCData& d) { return readInt(v, d.CosmeticIDHat, 0); }},
        {"BodySkinColor", false, [](const json& v, NPCData& d) { return readInt(v, d.BodySkinColor, 0); }},
        {"hasEvent", false, [](const json& v, NPCData& d) { return readBool(v, d.hasEvent); }},
        {"hasEventSeason", false, [](const json& v, NPCData& d) { return readBool(v, d.hasEventSeason); }},
        {"eventId", false, [](const json& v, NPCData& d) { return readInt(v, d.eventId, 0); }},
        {"conversationID", false, [](const json& v, NPCData& d) { return readText(v, d.conversationID); }},
        {"FrontArea", false, [](const json& v, NPCData& d) { return readFloat(v, d.FrontArea, 0.0f); }},
        {"canLookAtPlayer", false, [](const json& v, NPCData& d) { return readBool(v, d.canLookAtPlayer); }},
        {"canNPCFollowePlayer", false, [](const json& v, NPCData& d) { return readBool(v, d.canNPCFollowePlayer); }},
        {"distanceForTalking", false,
         [](const json& v, NPCData& d) { return readFloat(v, d.distanceForTalking, 0.0f); }},
    };
    return fields;
}

std::vector<NPCData> readList(const json& root, const char* list, std::string_view file) {
    std::vector<NPCData> records;
    auto found = root.find(list);
    // A missing list is allowed and not logged, so a file with only "npcGirls" gives an empty
    // npcBoy. A list that is present but not an array is reported.
    if (found == root.end()) return records;
    if (!found->is_array()) {
        engine::Log::error(std::string(file) + ": \"" + list + "\" is not an array of records");
        return records;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        // The index is the record's place in the file, counted from 0, not in the result. If the
        // second of three records is bad, the message names [1] and the third record ends up at
        // index 1 of the returned list.
        const std::string where = std::string(file) + ": " + list + "[" + std::to_string(i) + "]";
        if (std::optional<NPCData> record = json_record::readRecord((*found)[i], where, recordFields()))
            records.push_back(*record);
    }
    return records;
}

} // namespace

NPCConfiguration parseNPCConfiguration(std::string_view text, std::string_view file) {
    NPCConfiguration roster;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& error) {
        engine::Log::error(std::string(file) + ": not valid JSON: " + error.what());
        return roster;
    }
    // Valid JSON can still be an array or a bare number, which has no keys to look the lists up
    // by.
    if (!root.is_object()) {
        engine::Log::error(std::string(file) + ": the top level is not an object");
        return roster;
    }
    // Only the two record lists come from the text; the boy and girl templates stay unset here.
    roster.npcGirls = readList(root, "npcGirls", file);
    roster.npcBoy = readList(root, "npcBoy", file);
    return roster;
}

NPCConfiguration loadNPCConfiguration(std::string_view path) {
    // Needs a current World that provides the ResourceLoader service, so this cannot run before
    // one exists.
    const auto& resources = engine::World::current().service<engine::ResourceLoader>();
    // The full path is only for messages; loadText is given the path relative to the assets.
    const std::string file = (resources.root() / path).string();
    const std::optional<std::string> text = resources.loadText(path);
    // Covers a file that could not be read. One that is read but empty goes on to the parser,
    // which reports it as invalid JSON.
    if (!text) {
        engine::Log::error(file + ": missing or unreadable");
        return {};
    }
    return parseNPCConfiguration(*text, file);
}

} // namespace veradell::game
