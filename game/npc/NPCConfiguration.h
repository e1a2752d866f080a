#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/npc/NPCData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace veradell::game {

// A roster: the two templates and the records spawned from them, girls first.
struct NPCConfiguration {
    engine::Ref<engine::SceneObject> boy;
    engine::Ref<engine::SceneObject> girl;
    std::vector<NPCData> npcGirls;
    std::vector<NPCData> npcBoy;
};

// The records of a roster file's text ("npcGirls" and "npcBoy", arrays of
// records; a record's missing optional field keeps its default). A record
// with a wrong field is logged as an error naming the file, the record and
// the field, and left out; the others are kept. `file` names the file in
// messages.
NPCConfiguration parseNPCConfiguration(std::string_view text, std::string_view file);

// The roster file at `path` under the assets; empty, and logged, when it
// cannot be read.
NPCConfiguration loadNPCConfiguration(std::string_view path);

} // namespace veradell::game
