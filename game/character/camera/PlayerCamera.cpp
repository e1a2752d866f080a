/*
 * Splits the view over two transforms, so that yaw on the rig and pitch on the pivot do not mix.
 * Both setters scale by the frame's delta time and expect one call per frame.
 */
#include "game/character/camera/PlayerCamera.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"

namespace veradell::game {

void PlayerCamera::SetPosition(engine::Vec3 position) {
    // smoothDamp carries its speed from call to call in _cameraVelocity; infinity leaves that
    // speed uncapped.
    Rig->setPosition(engine::Vec3::smoothDamp(Rig->position(), position, _cameraVelocity, PositionSmoothDamp,
                                              engine::math::kInfinity, engine::Time::delta()));
}

void PlayerCamera::SetControlRotation(engine::Vec2 controlRotation) {
    const engine::Quat rigWanted = engine::Quat::euler(0.0f, controlRotation.y, 0.0f);
    const engine::Quat pivotWanted = engine::Quat::euler(controlRotation.x, 0.0f, 0.0f);
    if (RotationSpeed > 0.0f) {
        // This is a share of the turn still left: speed 10 at 0.02 s covers a fifth of it, so the
        // motion slows as it nears the goal.
        const float fraction = RotationSpeed * engine::Time::delta();
        Rig->setLocalRotation(engine::Quat::slerp(Rig->localRotation(), rigWanted, fraction));
        Pivot->setLocalRotation(engine::Quat::slerp(Pivot->localRotation(), pivotWanted, fraction));
    } else {
        Rig->setLocalRotation(rigWanted);
        Pivot->setLocalRotation(pivotWanted);
    }
}

void PlayerCamera::describe(engine::FieldWriter& out) const {
    out.number("RotationSpeed", RotationSpeed);
    out.number("PositionSmoothDamp", PositionSmoothDamp);
}

} // namespace veradell::game
