#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace veradell::game {

class AnimalController;
class NPCcontroller;

// Drives the NPCs and animals placed in a scene by hand: it collects the
// listed objects that exist, carry the controller and are active when it
// starts, then runs their talk check after each frame and their movement
// step each physics step. Objects inactive at start are never driven.
class NPCManager : public engine::ComponentOf<NPCManager> {
public:
    std::vector<engine::Ref<engine::SceneObject>> npcs;
    std::vector<engine::Ref<NPCcontroller>> nPCcontrollers;
    std::vector<engine::Ref<engine::SceneObject>> npcs_animals;
    std::vector<engine::Ref<AnimalController>> animalControllers;
    std::vector<engine::Ref<engine::SceneObject>> places_animal; // the designer's list; not read
    bool wasInit = false;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onAfterFrame() override;
    void onPhysicsStep() override;
};

} // namespace veradell::game
