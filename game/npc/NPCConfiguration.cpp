#include "game/npc/NPCConfiguration.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace veradell::game {
namespace {

using nlohmann::json;

// What is wrong with a field's value; empty when it was read.
using Problem = std::optional<std::string>;

Problem readInt(const json& value, int& out, int minimum) {
    if (!value.is_number_integer()) return "is not a whole number";
    const auto number = value.get<long long>();
    if (number < minimum || number > 1000000) return "is out of range (" + std::to_string(number) + ")";
    out = static_cast<int>(number);
    return std::nullopt;
}

Problem readFloat(const json& value, float& out, float minimum) {
    if (!value.is_number()) return "is not a number";
    const double number = value.get<double>();
    if (number < minimum || number > 10000.0) return "is out of range (" + value.dump() + ")";
    out = static_cast<float>(number);
    return std::nullopt;
}

Problem readBool(const json& value, bool& out) {
    if (!value.is_boolean()) return "is not true or false";
    out = value.get<bool>();
    return std::nullopt;
}

Problem readText(const json& value, std::string& out) {
    if (!value.is_string()) return "is not a text";
    out = value.get<std::string>();
    return std::nullopt;
}

// `count` finite numbers of at most 100000 in size.
Problem readNumbers(const json& value, float* out, std::size_t count) {
    if (!value.is_array() || value.size() != count) return "is not an array of " + std::to_string(count) + " numbers";
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return "is not an array of " + std::to_string(count) + " numbers";
        const double number = value[i].get<double>();
        if (!(number >= -100000.0 && number <= 100000.0)) return "is out of range (" + value.dump() + ")";
        out[i] = static_cast<float>(number);
    }
    return std::nullopt;
}

Problem readPosition(const json& value, NPCData& data) {
    float n[3];
    Problem problem = readNumbers(value, n, 3);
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

Problem readGender(const json& value, NPCData::Gender& out) {
    if (!value.is_string()) return "is not a text";
    const std::string gender = value.get<std::string>();
    if (gender != "Boy" && gender != "Girl") return "is neither \"Boy\" nor \"Girl\"";
    out = gender == "Boy" ? NPCData::Gender::Boy : NPCData::Gender::Girl;
    return std::nullopt;
}

struct Field {
    const char* name;
    bool required;
    std::function<Problem(const json&, NPCData&)> read;
};

const std::vector<Field>& recordFields() {
    static const std::vector<Field> fields{
        {"nameKey", true, [](const json& v, NPCData& d) { return readInt(v, d.nameKey, 0); }},
        {"name", false, [](const json& v, NPCData& d) { return readText(v, d.name); }},
        {"isEnable", false, [](const json& v, NPCData& d) { return readBool(v, d.isEnable); }},
        {"gender", false, [](const json& v, NPCData& d) { return readGender(v, d.gender); }},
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

bool isKnownField(const std::string& name) {
    for (const Field& field : recordFields())
        if (name == field.name) return true;
    return false;
}

// The record, or nothing when one of its fields is wrong (logged).
std::optional<NPCData> readRecord(const json& record, const std::string& where) {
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
    NPCData data;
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
    return data;
}

std::vector<NPCData> readList(const json& root, const char* list, std::string_view file) {
    std::vector<NPCData> records;
    auto found = root.find(list);
    if (found == root.end()) return records;
    if (!found->is_array()) {
        engine::Log::error(std::string(file) + ": \"" + list + "\" is not an array of records");
        return records;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        const std::string where = std::string(file) + ": " + list + "[" + std::to_string(i) + "]";
        if (std::optional<NPCData> record = readRecord((*found)[i], where)) records.push_back(*record);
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
    if (!root.is_object()) {
        engine::Log::error(std::string(file) + ": the top level is not an object");
        return roster;
    }
    roster.npcGirls = readList(root, "npcGirls", file);
    roster.npcBoy = readList(root, "npcBoy", file);
    return roster;
}

NPCConfiguration loadNPCConfiguration(std::string_view path) {
    const auto& resources = engine::World::current().service<engine::ResourceLoader>();
    const std::string file = (resources.root() / path).string();
    const std::optional<std::string> text = resources.loadText(path);
    if (!text) {
        engine::Log::error(file + ": missing or unreadable");
        return {};
    }
    return parseNPCConfiguration(*text, file);
}

} // namespace veradell::game
