#pragma once

#include "engine/core/System.h"

namespace engine {

// Polls the world's HTTP client at the start of each frame, so a request
// that ended is seen by this frame's callbacks and routines.
class HttpSystem : public System {
public:
    void beginFrame(World& world) override;
};

} // namespace engine
