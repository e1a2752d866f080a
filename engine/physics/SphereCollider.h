#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the centre; under a non-uniform scale it takes the largest axis.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

} // namespace engine
