#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace veradell::game {

class EventGhost;
class NPCManagerv2;

// A bed the player lies down in and gets up from with the interaction input
// (F, or the release of "Talk"), while standing in its trigger. Sleeping in
// the ghost night ends it: five seconds after lying down the eyelids close,
// the sky jumps to 06:00:00 and runs again, the knocked-down people stand up
// and the sleeping sound plays for five seconds. Any other time lying down
// changes nothing in the world. The bed listens only while it is on screen
// or someone lies in it.
class Bed : public engine::ComponentOf<Bed> {
public:
    static constexpr float kSleepSeconds = 5.0f;
    static constexpr float kEyesClosedSeconds = 5.0f;

    engine::Ref<engine::SceneObject> Player;    // the sleeper
    engine::Ref<engine::SceneObject> colliders; // carries the bed's EventCollider
    engine::Ref<engine::SceneObject> placesSIT; // the lying spot, its -z towards the pillow
    engine::Ref<engine::SceneObject> PanelEyes; // triggers "Sleep" and "GetUp"
    engine::Ref<engine::SceneObject> AudioSleep;
    engine::Quat RotPlayer;
    engine::Vec3 newPos;
    bool isSleep = false;
    engine::Ref<::veradell::game::EventGhost> EventGhost;
    // Older-style characters the end of the night stands up again.
    std::vector<engine::Ref<engine::SceneObject>> Character;
    // A spawner whose people the end of the night stands up too.
    engine::Ref<NPCManagerv2> NPCManager;

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;

    engine::Routine Sleeping();
    engine::Routine GetUpAnimation();
    void MakeDayNight();

private:
    bool isGhostNight() const;
    void lieDown(engine::SceneObject& sleeper);
    void getUp();

    engine::RoutineHandle m_sleeping;
    // Known to be off every camera: a bed never yet tested for it counts as on screen.
    bool m_offScreen = false;
};

} // namespace veradell::game
