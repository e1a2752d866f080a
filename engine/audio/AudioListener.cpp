/*
 * Keeps the listener registered with its world's audio system while enabled; without such a
 * system, both calls do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::onEnable() {
    if (auto* audio = world().findSystem<AudioSystem>()) audio->registerListener(*this);
}

void AudioListener::onDisable() {
    if (auto* audio = world().findSystem<AudioSystem>()) audio->unregisterListener(*this);
}

} // namespace engine
