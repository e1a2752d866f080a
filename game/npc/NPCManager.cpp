/*
 * Collects the controllers of the listed NPCs and animals once at start, then drives them by hand:
 * ManualActionUpdate of the NPCs after each frame, UpdateActionManual of both kinds on each
 * physics step. Objects that are missing or inactive at start are not collected.
 */
#include "game/npc/NPCManager.h"

#include "engine/core/FieldWriter.h"
#include "game/animals/AnimalController.h"
#include "game/npc/NPCcontroller.h"

namespace veradell::game {
namespace {

template <typename Controller>
void collect(const std::vector<engine::Ref<engine::SceneObject>>& objects, std::vector<engine::Ref<Controller>>& into) {
    // The order of the list is kept, so it also decides which NPC handles a talk press first.
    for (const auto& object : objects)
        if (object && object->activeInHierarchy())
            if (auto* controller = object->getComponent<Controller>()) into.emplace_back(*controller);
}

} // namespace

void NPCManager::describe(engine::FieldWriter& out) const {
    out.boolean("wasInit", wasInit);
    out.integer("nPCcontrollers", static_cast<int>(nPCcontrollers.size()));
    out.integer("animalControllers", static_cast<int>(animalControllers.size()));
}

void NPCManager::onStart() {
    collect(npcs, nPCcontrollers);
    collect(npcs_animals, animalControllers);
    wasInit = true;
}

void NPCManager::onAfterFrame() {
    if (!wasInit) return;
    for (const auto& npc : nPCcontrollers)
        if (npc) npc->ManualActionUpdate();
}

void NPCManager::onPhysicsStep() {
    if (!wasInit) return;
    for (const auto& npc : nPCcontrollers)
        if (npc) npc->UpdateActionManual();
    for (const auto& animal : animalControllers)
        if (animal) animal->UpdateActionManual();
}

} // namespace veradell::game
