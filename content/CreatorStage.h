#pragma once

#include "engine/core/Ref.h"
#include "game/menu/CharacterSelector.h"

#include <functional>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

struct CreatorStageSetup {
    // What the Play button does; empty: the creator's own PlayGame().
    std::function<void()> onPlay;
    // What the Back button does; empty: no Back button.
    std::function<void()> onBack;
};

// The character creator under `playerRoot`: the lit stage, the girl and boy
// bodies (every one a complete player: capsule, motor, movement driver,
// animation; only the chosen one is ever enabled for play), the hair, hat and
// wings or backpack templates, the creator camera and the creator's canvas
// "CanvasCreator" with its buttons. Positions are in playerRoot's space.
engine::Ref<veradell::game::CharacterSelector> buildCreatorStage(engine::World& world, engine::SceneObject& playerRoot,
                                                                 const CreatorStageSetup& setup = {});

} // namespace content
