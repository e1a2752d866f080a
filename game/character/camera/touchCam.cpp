/*
 * Turns the object with a one-finger drag. The start of a touch stores the finger's point and both
 * angles, and each move works from those stored values instead of adding steps, so bringing the
 * finger back to its starting point restores the view.
 */
#include "game/character/camera/touchCam.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Screen.h"

namespace veradell::game {
namespace {

// One turn added or taken away at most.
float intoTurn(float angle) {
    // For example, -30 becomes 330, while exactly 360 is kept.
    if (angle < 0.0f) return angle + 360.0f;
    if (angle > 360.0f) return angle - 360.0f;
    return angle;
}

} // namespace

void touchCam::onStart() {
    firstpoint = secondpoint = engine::Vec3::zero();
    xAngle = yAngle = 0.0f;
    transform().setRotation(engine::Quat::euler(yAngle, xAngle, 0.0f));
}

void touchCam::onFrame() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::getTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        firstpoint = {touch.position.x, touch.position.y, 0.0f};
        xAngTemp = xAngle;
        yAngTemp = yAngle;
    } else if (touch.phase == engine::TouchPhase::Moved) {
        secondpoint = {touch.position.x, touch.position.y, 0.0f};
        const float height = static_cast<float>(engine::Screen::height());
        const float width = static_cast<float>(engine::Screen::width());
        // Dragging 540 pixels up a 1080 pixel screen takes off 45 degrees: 10 becomes -35, stored
        // as 325.
        yAngle = intoTurn(yAngTemp - (secondpoint.y - firstpoint.y) * 90.0f / height);
        float change = (secondpoint.x - firstpoint.x) * 180.0f / width;
        // Upside down the drag turns the other way.
        if (yAngle > 90.0f && yAngle < 270.0f) change = -change;
        xAngle = intoTurn(xAngTemp + change);
        // yAngle goes first because vertical drags pitch about the x axis.
        transform().setRotation(engine::Quat::euler(yAngle, xAngle, 0.0f));
    }
}

void touchCam::describe(engine::FieldWriter& out) const {
    out.number("xAngle", xAngle);
    out.number("yAngle", yAngle);
}

} // namespace veradell::game
