#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace veradell::game {

class NPCManagerv2;
class NPCcontroller;

// Stands the knocked-down NPCs of its spawners up again once each has lain
// `getUpSeconds` (ReviveNPC blends the ragdoll into the get-up); a follower
// then goes after its player again. The time counts game time, so a pause
// keeps them down.
class NPCRecovery : public engine::ComponentOf<NPCRecovery> {
public:
    std::vector<engine::Ref<NPCManagerv2>> spawners;
    float getUpSeconds = 8.0f;

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

private:
    struct Person {
        engine::Ref<NPCcontroller> npc;
        float down = -1.0f; // seconds lying; below 0 while standing
    };

    void takePeople();
    void watch(Person& person, float delta);

    std::vector<Person> m_people;
    std::vector<bool> m_taken; // per spawner: its people are watched
};

} // namespace veradell::game
