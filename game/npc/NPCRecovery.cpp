#include "game/npc/NPCRecovery.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

namespace veradell::game {

void NPCRecovery::describe(engine::FieldWriter& out) const {
    out.number("getUpSeconds", getUpSeconds);
    out.integer("people", static_cast<int>(m_people.size()));
    int lying = 0;
    for (const Person& person : m_people) lying += person.down >= 0.0f ? 1 : 0;
    out.integer("lying", lying);
}

void NPCRecovery::onFrame() {
    takePeople();
    const float delta = engine::Time::delta();
    for (Person& person : m_people)
        if (person.npc) watch(person, delta);
}

// Each spawner's people once it has spawned them; a spawner enabled later
// joins then.
void NPCRecovery::takePeople() {
    m_taken.resize(spawners.size(), false);
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        if (m_taken[i] || !spawners[i] || !spawners[i]->wasInit) continue;
        m_taken[i] = true;
        for (const auto& object : spawners[i]->npcs)
            if (auto* npc = object ? object->getComponent<NPCcontroller>() : nullptr) m_people.push_back({*npc});
    }
}

void NPCRecovery::watch(Person& person, float delta) {
    NPCcontroller& npc = *person.npc;
    if (npc.isLive) {
        person.down = -1.0f;
        return;
    }
    // The frame that finds it down starts the count.
    if (person.down < 0.0f) {
        person.down = 0.0f;
        return;
    }
    person.down += delta;
    if (person.down < getUpSeconds) return;
    person.down = -1.0f;
    npc.ReviveNPC();
    // The fall switched the navigation off; with no target it only stands.
    npc.AIDisableEnable(true);
    if (!npc.isFollowPlayer || !npc.Player || !npc.NPCnav) return;
    npc.NPCnav->SetTarget(npc.Player->transform());
    if (npc.NPCnav->agent) npc.NPCnav->agent->speed = 0.4f;
    npc.canWalk = true;
}

} // namespace veradell::game
