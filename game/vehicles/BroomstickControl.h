#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RigidBody.h"

namespace veradell::game {

// A simple broom that sets its velocity outright, in the main camera's
// frame: "Vertical" flies it where the camera looks, Space held climbs
// (and stops climbing the moment it is let go), "Horizontal" turns its
// heading.
class BroomstickControl : public engine::ComponentOf<BroomstickControl> {
public:
    float maxSpeed = 10.0f;
    float damping = 1.0f;
    float curSpeed = 0.0f;
    float upSpeed = 0.0f;
    float latSpeed = 0.0f;
    float rotationBr = 0.0f;
    engine::Vec3 targetVelocity;
    engine::Ref<engine::RigidBody> rigidbodyC;

    void onStart() override;
    void onPhysicsStep() override;
    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
