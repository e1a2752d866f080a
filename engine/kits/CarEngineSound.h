#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {

class AudioSource;
class CarController;

// The engine's hum of a CarController: plays a looping clip on the
// AudioSource of its object while enabled, its pitch following the revs (so
// it drops at each change up) and its volume the throttle.
class CarEngineSound : public ComponentOf<CarEngineSound> {
public:
    std::shared_ptr<const AudioClip> engineClip;
    Ref<CarController> car;   // on the same object; found at creation when empty
    Ref<AudioSource> source;  // on the same object; found at creation when empty
    float idlePitch = 0.7f;   // at no revs
    float topPitch = 1.9f;    // at the top of a gear
    float idleVolume = 0.35f; // coasting
    float fullVolume = 0.9f;  // at full throttle

    // Silences the engine until the next enable.
    void stop();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
};

} // namespace engine
