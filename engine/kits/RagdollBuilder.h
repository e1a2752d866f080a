#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

class RigidBody;

// The bone object named as humanBoneName(bone) under root (root included),
// the first one in hierarchy order; null when there is none.
Transform* findHumanBone(Transform& root, HumanBone bone);

// Makes a ragdoll of a humanoid skeleton: the hips, chest, head and the upper
// and lower arms and legs each get a rigid body, a collider sized from the
// distance to the next bone, and a cone-twist joint to the nearest body above
// (knees and elbows bend mostly about their hinge axis, the neck little). The
// masses share totalMass. Every body starts kinematic, following the
// animation, until setSimulated hands the body to the physics. Bones found
// missing are left out; what hangs below them joins the nearest body above.
class RagdollBuilder {
public:
    float totalMass = 60.0f;

    // The bodies made, hips first; none without a "Hips" bone.
    std::vector<RigidBody*> build(Transform& root) const;

    // On: every body under root becomes dynamic, moving on with the velocity
    // the animation gave it; off: kinematic again, following the animation.
    static void setSimulated(Transform& root, bool simulated);

    // The layer ragdoll bones are put on, named "Ragdoll". Its bones do not
    // collide with each other (joined parts would fight otherwise) and
    // queries can leave them out with a mask. A character capsule never
    // collides with the bones of its own hierarchy.
    static int layer();
};

} // namespace engine
