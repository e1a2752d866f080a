/*
 * Switches an NPC's animator and hair chains off and on as its body leaves and enters view.
 */
#include "game/npc/NPCVisibility.h"

#include "engine/core/Log.h"
#include "game/npc/NPCcontroller.h"

#include <string>

namespace veradell::game {

void NPCVisibility::onBecameVisible() { animate(true, "Se ve el npc "); }

void NPCVisibility::onBecameInvisible() { animate(false, "No se ve el npc "); }

void NPCVisibility::animate(bool on, const char* message) {
    if (!controller) return;
    engine::Log::debug(message + std::to_string(controller->idNPC), this);
    if (!controller->isLive) return;
    if (controller->Animator) controller->Animator->setEnabled(on);
    swingHair(on);
}

void NPCVisibility::swingHair(bool on) {
    // Collected once, before anything is switched: a later search would find the chains this class
    // had itself disabled, take them for unused and never start them again.
    if (!m_hair) {
        m_hair.emplace();
        for (engine::SpringBones* chain : controller->object().getComponentsInChildren<engine::SpringBones>(true))
            if (chain->enabled()) m_hair->emplace_back(chain);
    }
    for (const engine::Ref<engine::SpringBones>& chain : *m_hair)
        if (chain) chain->setEnabled(on);
}

} // namespace veradell::game
