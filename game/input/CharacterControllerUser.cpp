/*
 * Each physics step reads the two movement axes from the shared input state, turns them into a
 * ground-plane vector as seen from the camera, and passes it to the character motor, followed by a
 * rotation built from the shared angles. Without an input state the axes count as zero, so the
 * motor still gets its call, with no movement.
 */
#include "game/input/CharacterControllerUser.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ResetOnNewWorld.h"
#include "game/character/Character.h"
#include "game/character/MathfExtensions.h"
#include "game/input/InputController.h"

#include <cmath>

namespace veradell::game {

using engine::Vec3;

namespace {

// The angles are static and outlive any one component, so they have to be zeroed here for a new
// world to begin level.
const engine::ResetOnNewWorld kReset([] {
    CharacterControllerUser::lookAngle = 0.0f;
    CharacterControllerUser::tiltAngle = 0.0f;
});

// Dropping y before normalizing keeps the camera's pitch from shortening the move or tilting it
// off the ground plane.
Vec3 flattened(Vec3 direction) { return Vec3(direction.x, 0.0f, direction.z).normalized(); }

} // namespace

float CharacterControllerUser::lookAngle = 0.0f;
float CharacterControllerUser::tiltAngle = 0.0f;

void CharacterControllerUser::onStart() {
    if (engine::Camera* main = engine::Camera::main())
        relativeCamera = main;
    else
        engine::Log::warning("No main camera.", &object());
    Character = getComponent<::veradell::game::Character>();
}

void CharacterControllerUser::onPhysicsStep() {
    float v = 0.0f;
    float h = 0.0f;
    if (const InputController* input = InputController::Instance().get()) {
        v = input->verticalAxis;
        h = input->horizontalAxis;
    }

    // World axes stand in when there is no camera, so the input still gives a direction.
    Vec3 forward = Vec3::forward();
    Vec3 right = Vec3::right();
    if (relativeCamera) {
        const engine::Transform& view = relativeCamera->transform();
        forward = flattened(view.forward());
        right = flattened(view.right());
    }

    Vec3 move = forward * v + right * h;
    // Both axes at 1 give a length of about 1.41, which is cut to 1; shorter vectors stay as they
    // are, so a half-pushed stick still gives half a move.
    if (move.length() > 1.0f) move = move.normalized();
    Character->MoveVector(move);
    Character->ControlRotation(GetMouseRotationInput(1.0f, -75.0f, 45.0f));
}

engine::Quat CharacterControllerUser::GetMouseRotationInput(float mouseSensitivity, float minTiltAngle,
                                                            float maxTiltAngle) {
    // The angles take no input of their own: the look stays where it is.
    lookAngle = std::fmod(lookAngle + mouseSensitivity * 0.0f, 360.0f);
    tiltAngle = std::fmod(tiltAngle + mouseSensitivity * 0.0f, 360.0f);
    tiltAngle = MathfExtensions::ClampAngle(tiltAngle, minTiltAngle, maxTiltAngle);
    // Tilt is negated for the x rotation: a tilt of 45 becomes a pitch of -45.
    return engine::Quat::euler(-tiltAngle, lookAngle, 0.0f);
}

void CharacterControllerUser::describe(engine::FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.number("lookAngle", lookAngle);
    out.number("tiltAngle", tiltAngle);
}

} // namespace veradell::game
