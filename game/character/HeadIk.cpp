/*
 * Works out a look weight each frame from where the target lies, and hands it with the target's
 * position to the animation controller in the IK pass.
 */
#include "game/character/HeadIk.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"

namespace veradell::game {

namespace {

constexpr float kFrontLimit = 0.65f; // the pivot's turn quaternion y within which the target counts as in front
constexpr float kFadeRate = 2.5f;

} // namespace

void HeadIk::onFrame() {
    if (!lookAtObj) {
        // Losing the target drops the weight at once, without a fade.
        lookAtWeight = 0.0f;
        return;
    }
    float wanted = 0.0f;
    if (Pivot) {
        engine::Transform& pivot = Pivot->transform();
        pivot.lookAt(lookAtObj->position());
        // For a plain turn about the vertical, y is the sine of half the angle: 60 degrees gives
        // 0.5 and counts as in front, 90 gives about 0.71 and does not.
        const float y = pivot.localRotation().y;
        wanted = (-kFrontLimit < y && y < kFrontLimit) ? 1.0f : 0.0f;
    }
    lookAtWeight = engine::math::lerp(lookAtWeight, wanted, engine::math::clamp01(engine::Time::delta() * kFadeRate));
}

void HeadIk::onAnimationIK(int) {
    if (!avatar) return;
    avatar->setLookAtWeight(lookAtWeight);
    if (lookAtObj) avatar->setLookAtPosition(lookAtObj->position() + engine::Vec3(0.0f, headCorrection, 0.0f));
}

void HeadIk::describe(engine::FieldWriter& out) const { out.number("lookAtWeight", lookAtWeight); }

} // namespace veradell::game
