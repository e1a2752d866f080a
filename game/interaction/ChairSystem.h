#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/interaction/ChairCollider.h"

namespace veradell::game {

// An older seat: the use inputs seat the player standing at its trigger,
// gliding onto the seat point, and stand them up again where they stood.
// Its seat point also places a pupil in the classes. Nothing here runs by
// itself: a scene binding calls CheckStatus once a frame.
class ChairSystem : public engine::ComponentOf<ChairSystem> {
public:
    engine::Ref<engine::SceneObject> Player;    // the seated player
    engine::Ref<engine::SceneObject> colliders; // carries the seat's ChairCollider
    engine::Ref<engine::SceneObject> placesSIT; // the seat point
    engine::Ref<ChairCollider> chair;           // found at start
    engine::Quat originalRot;                   // the seat point's rotation at start
    engine::Vec3 originalPos;                   // where the player stood before sitting
    engine::Vec3 newPos;                        // the seat position the player glides to
    bool isSit = false;
    bool sitanim = false;
    bool isgetup = false;
    bool isOccupied = false;

    // Reads the use inputs: they seat the player at the trigger or stand
    // the seated one up. With nobody at the trigger a press does nothing.
    void CheckStatus();

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

private:
    void sitDown(engine::SceneObject& player);
    void getUp();
};

} // namespace veradell::game
