#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>

namespace veradell::game {

// The sound mix's snapshots for normal play and under water. The main menu
// (MenuGame) holds them in the finished game and takes this over; until
// then a scene puts this on an object for Underwater to reach them.
class MixerSnapshots : public engine::ComponentOf<MixerSnapshots> {
public:
    std::shared_ptr<engine::AudioMixerSnapshot> AmsUnderWater;
    std::shared_ptr<engine::AudioMixerSnapshot> Amsmain;
};

} // namespace veradell::game
