#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class EventGhost;
class GameState;
class MenuGame;
} // namespace veradell::game

namespace content {

// The ghost story in the town's north-west corner: the abandoned house whose
// door shuts on the intro, the place of the second appearance, the old
// cemetery with its offering table where the note hunt starts, the ghost,
// the notes and items, and their panels. The hub's ambience is what the
// night silences; the chapter's notice closes through the menu's notice.
veradell::game::EventGhost& addTownGhost(engine::World& world, veradell::game::GameState& hub,
                                         veradell::game::MenuGame& menu);

} // namespace content
