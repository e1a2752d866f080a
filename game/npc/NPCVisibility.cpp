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
    if (controller->isLive && controller->Animator) controller->Animator->setEnabled(on);
}

} // namespace veradell::game
