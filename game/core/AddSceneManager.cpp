/*
 * Starts a random track on the hub's shared source and destroys its own object; with no tracks it
 * does neither.
 */
#include "game/core/AddSceneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/GameState.h"

namespace veradell::game {

void AddSceneManager::onStart() {
    if (ambienceMusic.empty()) return;
    // The size as upper bound relies on range excluding it; an index equal to it would be past the
    // end.
    const int index = engine::Random::range(0, static_cast<int>(ambienceMusic.size()));
    engine::AudioSource& ambience = *GameState::Instance()->asMain;
    ambience.clip = ambienceMusic[static_cast<std::size_t>(index)];
    ambience.play();
    world().destroy(object());
}

void AddSceneManager::describe(engine::FieldWriter& out) const {
    out.integer("ambienceTracks", static_cast<int>(ambienceMusic.size()));
}

} // namespace veradell::game
