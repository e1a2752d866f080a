#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"

namespace veradell::game {

class Character;

// On each player model next to its Character: every physics step, turns the
// input state's movement axes into a move vector relative to the camera's
// view and hands it, with the control rotation, to the motor.
class CharacterControllerUser : public engine::ComponentOf<CharacterControllerUser> {
public:
    // Shared by every driver: yaw and pitch of the control rotation, degrees.
    static float lookAngle;
    static float tiltAngle; // kept within -75 and 45

    engine::Ref<engine::Camera> relativeCamera;         // the main camera, taken at start
    engine::Ref<::veradell::game::Character> Character; // on the same object; found at start

    // Updates the shared angles and returns the control rotation.
    engine::Quat GetMouseRotationInput(float mouseSensitivity, float minTiltAngle, float maxTiltAngle);

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onPhysicsStep() override;
};

} // namespace veradell::game
