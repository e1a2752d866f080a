#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string_view>
#include <vector>

namespace veradell::game {

// The catalogue the NPCs dress from, on the object "ObjectsCollections":
// each list is the templates below one named child, in child order.
class CosmeticsNPC : public engine::ComponentOf<CosmeticsNPC> {
public:
    std::vector<engine::Ref<engine::SceneObject>> HairsNPC;     // "HairsCollection", girls' hair
    std::vector<engine::Ref<engine::SceneObject>> HatsNPC;      // "HatsCollection"
    std::vector<engine::Ref<engine::SceneObject>> SpineObjects; // "WingsMochilas", wings and backpacks
    std::vector<engine::Ref<engine::SceneObject>> HairsNPCBoys; // "HairsCollectionBoy"

    void onCreate() override;

    // The direct children of this object's child of that name; none without one.
    std::vector<engine::Ref<engine::SceneObject>> FillArray(std::string_view CollectioName) const;
    int GetArraySize(std::string_view CollectioName) const;
};

} // namespace veradell::game
