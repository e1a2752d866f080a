#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class SceneObject;

// What onCollision receives when two colliders start touching.
struct Contact {
    Collider* collider = nullptr;     // the other side's collider
    SceneObject* otherRoot = nullptr; // the root of the other side's hierarchy
    Vec3 relativeVelocity;            // the other side's velocity less this side's, just before they met
    Vec3 point;
    Vec3 normal; // points from the other side towards this one

    // The other collider's object, or null.
    SceneObject* otherObject() const;
};

} // namespace engine
