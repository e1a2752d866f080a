#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <vector>

namespace veradell::game {

class NPCManagerv2;
class NPCcontroller;

// Sends the walkers of one spawner round the places of a scene: a walker that
// has reached its place stays there a moment and is then given the next one
// (every other walker goes round the list the other way). One that is talking,
// following, knocked down (or still getting up) or has the player near is
// left to itself; once it is free again it takes up the way to its place.
class NPCPlaces : public engine::ComponentOf<NPCPlaces> {
public:
    engine::Ref<NPCManagerv2> spawner;
    std::vector<engine::Ref<engine::Transform>> places;
    float arriveDistance = 1.0f; // metres, along the ground
    float pauseSeconds = 4.0f;   // spent at each place

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

    // The place the walker is heading for or waits at; null for an NPC that
    // is none of this component's walkers.
    engine::Transform* placeOf(const NPCcontroller& walker) const;

private:
    struct Walker {
        engine::Ref<NPCcontroller> npc;
        std::size_t place = 0;
        int step = 1;         // +1 or -1 through the list
        float waited = -1.0f; // seconds at the place; below 0 while on the way
    };

    void takeWalkers();
    void guide(Walker& walker, float delta);

    std::vector<Walker> m_walkers;
    bool m_taken = false;
};

} // namespace veradell::game
