#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace veradell::game {

// Plays one of its ambience tracks, picked at random, on the hub's ambience
// source at start, then removes its object.
class AddSceneManager : public engine::ComponentOf<AddSceneManager> {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> ambienceMusic;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
};

} // namespace veradell::game
