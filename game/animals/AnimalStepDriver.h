#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class AnimalController;

// Calls an animal's step once per physics step, for animals that no NPC
// spawner lists. Put it beside the AnimalController; an animal a spawner
// lists must not have one too, or its step would run twice. The step is
// called while the controller is disabled as well: a carried animal needs it
// to notice that it was let go.
class AnimalStepDriver : public engine::ComponentOf<AnimalStepDriver> {
public:
    engine::Ref<AnimalController> animal; // on the same object when empty

    void onStart() override;
    void onPhysicsStep() override;
};

} // namespace veradell::game
