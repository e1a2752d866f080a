#include "game/interaction/UsePrompt.h"

#include "engine/core/FieldWriter.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/lang/LanguageManager.h"

namespace veradell::game {

std::string UsePrompt::promptKey(const PlayerUserActions* actions, const WaypointInteraction* marker) {
    if (actions && actions->hasWeapon && !actions->isAttacking && !actions->isNPCNear && !actions->isDoorNear)
        return "ui_prompt_drop";
    if (!marker || !marker->enabled() || !marker->target) return {};
    switch (marker->picture()) {
    case WaypointInteraction::kPictureUse:
        return actions && actions->isNearWeapon && !actions->hasWeapon ? "ui_prompt_pickup" : "ui_prompt_use";
    case WaypointInteraction::kPictureTalk: return "ui_prompt_talk";
    case WaypointInteraction::kPictureOpen: return "ui_prompt_open";
    case WaypointInteraction::kPictureSit: return "ui_prompt_sit";
    case WaypointInteraction::kPictureStand: return "ui_prompt_stand";
    default: return {};
    }
}

void UsePrompt::onFrame() {
    const std::string key = promptKey(actions.get(), marker.get());
    if (key == m_key) return;
    m_key = key;
    m_text = key.empty() ? std::string() : LanguageManager::GetText(key);
    if (label) label->text = m_text.empty() ? std::string() : "F  " + m_text;
    if (panel) panel->setActive(!m_text.empty());
}

void UsePrompt::describe(engine::FieldWriter& out) const {
    out.text("key", m_key);
    out.text("text", m_text);
}

} // namespace veradell::game
