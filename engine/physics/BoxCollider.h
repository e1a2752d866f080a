#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size around the centre, turned with its object.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size = Vec3::one();

    ColliderShape shape() const override;
};

} // namespace engine
