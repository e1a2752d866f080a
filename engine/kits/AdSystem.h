#pragma once

#include "engine/core/System.h"

namespace engine {

// Gives the world's advertising service its frame, before the components',
// so what it delivers is seen by this frame's callbacks.
class AdSystem : public System {
public:
    void beginFrame(World& world) override;
};

} // namespace engine
