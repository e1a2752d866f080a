/*
 * Collects the NPCs' cosmetic templates from this object's child collections when it is created.
 * The stored lists are filled once, while GetArraySize walks the children again and so counts what
 * is there at the time of the call.
 */
#include "game/npc/CosmeticsNPC.h"

#include "engine/core/Transform.h"

namespace veradell::game {

void CosmeticsNPC::onCreate() {
    HairsNPC = FillArray("HairsCollection");
    HatsNPC = FillArray("HatsCollection");
    SpineObjects = FillArray("WingsMochilas");
    HairsNPCBoys = FillArray("HairsCollectionBoy");
}

std::vector<engine::Ref<engine::SceneObject>> CosmeticsNPC::FillArray(std::string_view CollectioName) const {
    std::vector<engine::Ref<engine::SceneObject>> entries;
    const engine::Transform& own = transform();
    for (std::size_t i = 0; i < own.childCount(); ++i) {
        const engine::Transform& collection = *own.child(i);
        if (collection.object().name() != CollectioName) continue;
        for (std::size_t j = 0; j < collection.childCount(); ++j) entries.emplace_back(collection.child(j)->object());
        // Only the first child with the name counts; a later one of the same name is ignored.
        break;
    }
    return entries;
}

int CosmeticsNPC::GetArraySize(std::string_view CollectioName) const {
    return static_cast<int>(FillArray(CollectioName).size());
}

} // namespace veradell::game
