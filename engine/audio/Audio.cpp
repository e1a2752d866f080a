/*
 * Forwards every call to the AudioSystem of the world current at that moment; the system is looked
 * up afresh, never cached.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

double Audio::clock() { return system().dspTime(); }

AudioSystem& Audio::system() { return World::current().system<AudioSystem>(); }

std::shared_ptr<AudioMixer> Audio::mixer(std::string_view name) { return system().findMixer(name); }

float Audio::gain(const AudioSource& source) { return system().computeGain(source); }

} // namespace engine
