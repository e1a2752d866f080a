#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace veradell::game {

// A force-driven broom: the "Vertical" axis pushes it forward (harder with
// Left Shift held), "Horizontal" turns it about its own up axis and banks
// it into the turn, Space climbs and Left Control dives. Between
// minAltitude and maxAltitude it falls under stronger gravity. It is put
// back into that band before each physics step and again after the frame's
// steps, so a fast dive never shows below the band.
class BroomControllerStable : public engine::ComponentOf<BroomControllerStable> {
public:
    float speed = 15.0f;
    float boostMultiplier = 2.0f;
    float rotationSpeed = 60.0f;
    float tiltAmount = 20.0f;
    float tiltSmooth = 5.0f;
    float liftForce = 10.0f;
    float maxAltitude = 50.0f;
    float minAltitude = 1.0f;
    float gravityMultiplier = 2.0f;
    engine::Ref<engine::RigidBody> rb;
    float currentTilt = 0.0f;

    void onStart() override;
    void onPhysicsStep() override;
    void onAfterFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    void steer(float v, float h, float step);
    void climbOrFall(float height);
    void keepInBand(float height);
};

} // namespace veradell::game
