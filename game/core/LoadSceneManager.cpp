/*
 * Replaces the clip on the hub's mainGame source and then disables itself. The hub must already
 * exist with mainGame set when this starts.
 */
#include "game/core/LoadSceneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "game/core/GameState.h"

namespace veradell::game {

void LoadSceneManager::onStart() {
    const engine::Ref<GameState>& hub = GameState::Instance();
    // Without a hub or a clip, the current music plays on and this component stays enabled.
    if (!hub || !audioClip) return;
    engine::Log::info("Se agrega cancion de evento.");
    engine::AudioSource& music = *hub->mainGame;
    music.stop();
    music.clip = audioClip;
    music.play();
    setEnabled(false);
}

void LoadSceneManager::describe(engine::FieldWriter& out) const {
    out.text("audioClip", audioClip ? audioClip->name : std::string());
}

} // namespace veradell::game
