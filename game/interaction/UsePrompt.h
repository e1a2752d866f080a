#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace veradell::game {

class PlayerUserActions;
class WaypointInteraction;

// Says what the use button does now: "Drop" while the player holds an item
// the button would drop, else the words for the interaction marker's picture
// ("Pick up" an item within reach, "Open", "Sit", "Stand", "Talk"), else
// nothing. `label` shows it with the key to press, and what the action key
// does with the item held ("Swing", "Light"); `panel` is shown while there
// is something to say, and never while the player talks with someone. The
// window's touch controls put `text()` on their use button.
class UsePrompt : public engine::ComponentOf<UsePrompt> {
public:
    // After the actions and the marker have changed this frame.
    static constexpr int kExecutionOrder = 20;

    // Empty: the actions of the hub's current player.
    engine::Ref<PlayerUserActions> actions;
    engine::Ref<WaypointInteraction> marker;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::SceneObject> panel;

    // The language key of the prompt, empty for none; either may be null.
    static std::string promptKey(const PlayerUserActions* actions, const WaypointInteraction* marker);
    // The language key of what the action button does, empty for nothing.
    static std::string actionKey(const PlayerUserActions* actions);

    // The prompt's words in the current language; empty for none.
    const std::string& text() const { return m_text; }

    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    PlayerUserActions* currentActions() const;

    std::string m_key;
    std::string m_actionKey;
    std::string m_text;
};

} // namespace veradell::game
