/*
 * Leads spawned NPCs round a list of places. The walkers are taken once, on the first frame after
 * the spawner has finished, and guide then runs for each of them every frame. It moves nobody
 * itself: it sets the navigation target and canWalk, and NPCcontroller's physics step does the
 * walking.
 */
#include "game/npc/NPCPlaces.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "game/character/RagdollHelper.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

#include <limits>

namespace veradell::game {
namespace {

// Height is dropped so that a place marker above or below the floor can still be reached: 3 m
// along and 4 m up counts as 3 m.
float groundDistance(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 between = b - a;
    between.y = 0.0f;
    return between.length();
}

// Alive again but still on the ground: it walks once the get-up is over.
bool gettingUp(const NPCcontroller& npc) {
    if (npc.helper && npc.helper->ragdolled()) return true;
    return npc.Animator && (npc.Animator->isInState("GetUpFromFront") || npc.Animator->isInState("GetUpFromBack"));
}

// The index is unsigned, so count is added before one is taken away: from place 0 of 5 a step back
// gives (0 + 5 - 1) % 5 = 4. The count must not be zero, which takeWalkers ensures by taking
// nobody while places is empty.
std::size_t after(std::size_t place, int step, std::size_t count) {
    return step > 0 ? (place + 1) % count : (place + count - 1) % count;
}

} // namespace

void NPCPlaces::describe(engine::FieldWriter& out) const {
    out.integer("places", static_cast<int>(places.size()));
    out.integer("walkers", static_cast<int>(m_walkers.size()));
}

void NPCPlaces::onFrame() {
    if (!m_taken) takeWalkers();
    const float delta = engine::Time::delta();
    for (Walker& walker : m_walkers)
        if (walker.npc) guide(walker, delta);
}

// Once the spawner has spawned: each walker starts for the place after the
// one nearest to where it stands.
void NPCPlaces::takeWalkers() {
    if (!spawner || !spawner->wasInit || places.empty()) return;
    // From here on the list is fixed; until this point the check above is simply tried again each
    // frame.
    m_taken = true;
    for (const auto& object : spawner->npcs) {
        auto* npc = object ? object->getComponent<NPCcontroller>() : nullptr;
        if (!npc) continue;
        std::size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!places[i]) continue;
            const float d = groundDistance(npc->transform().position(), places[i]->position());
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        Walker walker;
        walker.npc = *npc;
        // Alternates by walkers taken, not by position in npcs, so skipped objects do not upset
        // it. Two walkers nearest to place 2 of 5 set off for 3 and for 1.
        walker.step = m_walkers.size() % 2 == 0 ? 1 : -1;
        walker.place = after(nearest, walker.step, places.size());
        m_walkers.push_back(walker);
    }
}

void NPCPlaces::guide(Walker& walker, float delta) {
    NPCcontroller& npc = *walker.npc;
    // An NPC under a hidden root has not made its parts yet.
    if (!npc.NPCnav || !npc.isLive || npc.isFollowPlayer || npc.isConversation || npc.playerStay) return;
    if (gettingUp(npc)) return;
    engine::Transform* place = places[walker.place].get();
    if (!place) return;
    // The way back to the place after the player, a follow or a fall.
    if (npc.NPCnav->GetCurrentTarget() != place) npc.NPCnav->SetTarget(*place);
    // NPCcontroller switches navigation off when the player comes near and on leaving restores it
    // only for a follower, so a walker gets it back here.
    if (!npc.NPCnav->enabled()) npc.AIDisableEnable(true);
    npc.canWalk = true;

    if (groundDistance(npc.transform().position(), place->position()) > arriveDistance) return;
    // The frame of arrival only starts the count. The early returns above leave it as it is, so a
    // pause broken by a talk carries on where it stopped.
    if (walker.waited < 0.0f) {
        walker.waited = 0.0f;
        return;
    }
    walker.waited += delta;
    if (walker.waited < pauseSeconds) return;
    walker.waited = -1.0f;
    walker.place = after(walker.place, walker.step, places.size());
    if (places[walker.place]) npc.NPCnav->SetTarget(*places[walker.place]);
}

engine::Transform* NPCPlaces::placeOf(const NPCcontroller& walker) const {
    for (const Walker& each : m_walkers)
        if (each.npc == &walker) return places[each.place].get();
    return nullptr;
}

} // namespace veradell::game
