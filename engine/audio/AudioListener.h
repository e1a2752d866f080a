#pragma once

#include "engine/core/Component.h"

namespace engine {

// Where 3D sound is heard from: its object's position.
class AudioListener : public ComponentOf<AudioListener> {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
