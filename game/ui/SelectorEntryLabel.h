#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/menu/CharacterSelector.h"

namespace veradell::game {

// Shows which entry of one of the creator's lists is on ("3 / 11") and, while
// the entries after it are locked, the lock mark.
class SelectorEntryLabel : public engine::ComponentOf<SelectorEntryLabel> {
public:
    engine::Ref<CharacterSelector> selector;
    int row = CharacterSelector::kBodiesRow;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::SceneObject> lockMark;

    void onFrame() override;
};

} // namespace veradell::game
