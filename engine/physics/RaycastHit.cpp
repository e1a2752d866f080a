/*
 * Reaches the hit object, its Transform and its body through the collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// Null means either no collider or a static one.
RigidBody* RaycastHit::rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }

} // namespace engine
