#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace veradell::game {

// Plays its scene's event song on the hub's event music source, once, at start.
class LoadSceneManager : public engine::ComponentOf<LoadSceneManager> {
public:
    std::shared_ptr<const engine::AudioClip> audioClip;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
};

} // namespace veradell::game
