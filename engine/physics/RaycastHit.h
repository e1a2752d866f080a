#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// Where a ray or a swept sphere first touched a collider.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;           // of the surface that was hit, pointing out of it
    float distance = 0.0f; // from the origin; for a sweep, how far the shape travelled
    Collider* collider = nullptr;

    // The collider's object, or null for an empty hit.
    SceneObject* object() const;
    Transform* transform() const;
    RigidBody* rigidBody() const;
};

} // namespace engine
