/*
 * Maps the car's revs onto pitch and the size of its throttle onto volume each frame, on a source
 * that enabling sets looping and disabling stops.
 */
#include "engine/kits/CarEngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/CarController.h"
#include "engine/math/Scalar.h"

#include <cmath>

namespace engine {

void CarEngineSound::onCreate() {
    if (!car) car = getComponent<CarController>();
    if (!source) source = getComponent<AudioSource>();
}

void CarEngineSound::onEnable() {
    if (!source || !engineClip) return;
    source->clip = engineClip;
    source->loop = true;
    // Sets pitch and volume before the clip starts, so it does not begin with stale values.
    onFrame();
    if (source->isActiveAndEnabled() && !source->isPlaying()) source->play();
}

void CarEngineSound::onDisable() { stop(); }

void CarEngineSound::stop() {
    if (source) source->stop();
}

void CarEngineSound::onFrame() {
    if (!source || !car) return;
    source->pitch = math::lerp(idlePitch, topPitch, car->revs());
    // Reverse is as loud as forward: a throttle of -1 gives fullVolume.
    source->volume = math::lerp(idleVolume, fullVolume, std::fabs(car->throttle()));
}

} // namespace engine
