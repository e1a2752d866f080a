#pragma once

#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

namespace veradell::game {
class GameState;
}

namespace content {

// The conversation panel every NPC shares, hidden under `canvas` and given to
// the hub as its PanelConversation: the NPC's name, the text box with its OK,
// the row of Talk, Follow, Kiss, Dances, Event and Bye, and the event's
// Yes/No row. The NPC whose conversation opens binds the buttons.
engine::SceneObject& addConversationPanel(engine::World& world, veradell::game::GameState& hub,
                                          engine::SceneObject& canvas);

} // namespace content
