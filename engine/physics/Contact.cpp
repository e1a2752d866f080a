/*
 * Finds the other side's object through its collider, giving null without one.
 */
#include "engine/physics/Contact.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* Contact::otherObject() const { return collider ? &collider->object() : nullptr; }

} // namespace engine
