#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/CharacterGenere.h"
#include "game/npc/NPCConfiguration.h"

#include <memory>
#include <vector>

namespace veradell::game {

class AnimalController;
class CosmeticsNPC;
class NPCcontroller;

// Spawns its roster when it starts (girls, then boys, in record order) and
// from then on drives every NPC it spawned: the talk check each frame, the
// movement step each physics step. A spawner that starts disabled spawns
// when it is first enabled.
class NPCManagerv2 : public engine::ComponentOf<NPCManagerv2> {
public:
    std::shared_ptr<const NPCConfiguration> nPCConfiguration;
    engine::Ref<engine::SceneObject> objectCollections;
    std::vector<engine::Ref<engine::SceneObject>> npcs;
    // Animals whose AnimalController this steps each physics step, after the NPCs.
    std::vector<engine::Ref<engine::SceneObject>> npcsAnimals;
    bool wasInit = false;
    std::vector<engine::Ref<engine::SceneObject>> EventsList;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Builds one NPC from the template and the record; a failure is logged
    // and leaves that copy inactive and undriven. `sizeOfArray` is the
    // length of the list being spawned.
    void GenerateNPC(CharacterGenere sex, const engine::SceneObject* npcSexModel, const NPCData* nPCData,
                     int sizeOfArray);

private:
    void fill(engine::SceneObject& npc, CharacterGenere sex, const NPCData& record);

    // The components every step drives, looked up once per list rather
    // than for every NPC at every step; looked up again when a list's length
    // changes.
    template <class Driven>
    static const std::vector<engine::Ref<Driven>>& driven(const std::vector<engine::Ref<engine::SceneObject>>& objects,
                                                          std::vector<engine::Ref<Driven>>& cache);

    // The cosmetics catalogue, found once for all the NPCs a start spawns.
    engine::Ref<CosmeticsNPC> m_catalogue;
    std::vector<engine::Ref<NPCcontroller>> m_controllers;
    std::vector<engine::Ref<AnimalController>> m_animals;
};

} // namespace veradell::game
