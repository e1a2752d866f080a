#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class MenuGame;
}

namespace content {

// The first-play intro: a bell tower behind the school, the chicken template
// that screams on top of it, the intro camera flying from the chicken to the
// plaza, captions on their own canvas, and the timeline that plays them all
// when the intro object is shown and starts play at its end. Fills the
// menu's introv2, camaracutscenesv2, canvasv2 and chickenIntro.
void buildFirstPlayIntro(engine::World& world, veradell::game::MenuGame& menu);

} // namespace content
