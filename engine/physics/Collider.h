#pragma once

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec3.h"

#include <memory>

namespace engine {

class Mesh;
class RigidBody;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's own units; the object's scale applies on top.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size = Vec3::one(); // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule, from end to end
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const Mesh> mesh;

    bool operator==(const ColliderShape&) const = default;
};

// Base of the shapes objects collide with. A collider takes part while it is
// enabled on an active object. It moves with the rigid body on its object or
// on the nearest parent that has one; without one it is static (game code may
// still move it). Changes to the fields take effect at the next physics step.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center; // in the object's local space

    // Null for a static collider.
    RigidBody* attachedRigidBody() const;
    // The world-space box around the shape; a point at the centre while the
    // collider takes no part.
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
