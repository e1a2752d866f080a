#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

// Puts its character back where it last stood on the ground once it falls
// below the kill height, so that no scene lets a player fall forever. It
// takes the character's speeds away, so the fall does not go on from there.
class FallGuard : public engine::ComponentOf<FallGuard> {
public:
    float killHeight = -50.0f;
    // Where the object last stood on the ground; its start counts as ground.
    engine::Vec3 lastSafePosition;

    void onStart() override;
    void onAfterFrame() override;

private:
    void putBack();
};

} // namespace veradell::game
