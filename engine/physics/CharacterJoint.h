#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {

class RigidBody;

// Joins the rigid body on this object to connectedBody at the anchor, as a
// ragdoll limb: it twists about axis and swings about swingAxis and the axis
// at right angles to both, within the limits. The joint exists while both
// bodies take part and is set up from their poses at that moment; changing
// the limits applies when it is next set up. Joined bodies do not collide
// unless enableCollision is set.
class CharacterJoint : public ComponentOf<CharacterJoint> {
public:
    Ref<RigidBody> connectedBody;
    Vec3 anchor;                      // in this object's local space
    Vec3 axis{1.0f, 0.0f, 0.0f};      // twist axis, local
    Vec3 swingAxis{0.0f, 1.0f, 0.0f}; // local
    float twistLimit = 20.0f;         // degrees either way
    float swing1Limit = 40.0f;        // degrees, about swingAxis
    float swing2Limit = 40.0f;        // degrees, about the third axis
    bool enableCollision = false;

    bool isConnected() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
