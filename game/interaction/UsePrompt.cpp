/*
 * Turns the player's flags and the marker's picture into two language keys each frame, one for
 * each button. The texts are looked up and the label and panel rewritten when either key differs
 * from the last pair. Talking blanks both keys, which empties the label and hides the panel
 * through the same path.
 */
#include "game/interaction/UsePrompt.h"

#include "engine/core/FieldWriter.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/lang/LanguageManager.h"

namespace veradell::game {

std::string UsePrompt::promptKey(const PlayerUserActions* actions, const WaypointInteraction* marker) {
    // Dropping outranks the marker, but a person or door nearby, or a swing, lets the marker
    // decide: holding a lamp at a door with kPictureOpen gives "ui_prompt_open".
    if (actions && actions->hasWeapon && !actions->isAttacking && !actions->isNPCNear && !actions->isDoorNear)
        return "ui_prompt_drop";
    if (!marker || !marker->enabled() || !marker->target) return {};
    switch (marker->picture()) {
    case WaypointInteraction::kPictureUse:
        // Items and interactables share this picture, so the player's flags tell them apart;
        // without actions the answer is "ui_prompt_use".
        return actions && actions->isNearWeapon && !actions->hasWeapon ? "ui_prompt_pickup" : "ui_prompt_use";
    case WaypointInteraction::kPictureTalk: return "ui_prompt_talk";
    case WaypointInteraction::kPictureOpen: return "ui_prompt_open";
    case WaypointInteraction::kPictureSit: return "ui_prompt_sit";
    case WaypointInteraction::kPictureStand: return "ui_prompt_stand";
    default: return {};
    }
}

std::string UsePrompt::actionKey(const PlayerUserActions* actions) {
    if (!actions || !actions->hasWeapon || actions->isAttacking) return {};
    return actions->isLamp ? "ui_prompt_light" : "ui_prompt_swing";
}

PlayerUserActions* UsePrompt::currentActions() const {
    return actions ? actions.get() : GameState::currentPlayerComponent<PlayerUserActions>();
}

void UsePrompt::onFrame() {
    const GameState* hub = GameState::Instance().get();
    const bool talking = hub && hub->playerIsTalking;
    PlayerUserActions* player = currentActions();
    const std::string key = talking ? std::string() : promptKey(player, marker.get());
    const std::string action = talking ? std::string() : actionKey(player);
    if (key == m_key && action == m_actionKey) return;
    m_key = key;
    m_actionKey = action;
    m_text = key.empty() ? std::string() : LanguageManager::GetText(key);
    // m_text keeps the bare words for text(); the key letters go into the label alone.
    std::string shown = m_text.empty() ? std::string() : "F  " + m_text;
    // With both parts the label reads "F  Drop     E  Swing"; with no use prompt it is just "E
    // Swing".
    if (!action.empty()) shown += (shown.empty() ? "E  " : "     E  ") + LanguageManager::GetText(action);
    if (label) label->text = shown;
    if (panel) panel->setActive(!shown.empty());
}

void UsePrompt::describe(engine::FieldWriter& out) const {
    out.text("key", m_key);
    out.text("actionKey", m_actionKey);
    out.text("text", m_text);
}

} // namespace veradell::game
