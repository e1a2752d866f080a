#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around the centre along one local axis (0 x, 1 y, 2 z). Height
// runs from end to end; it is never less than the diameter.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override;
};

} // namespace engine
