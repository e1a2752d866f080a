#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RigidBody.h"

#include <vector>

namespace Tovrel::HighSchool::Events {

// Moves its object round a loop of waypoints, turning towards each one's
// rotation, and drops a copy of `gif` at every waypoint it reaches: pushed
// forward, under `dumpObject`, gone after ten seconds.
class PathFollower : public engine::ComponentOf<PathFollower> {
public:
    // Closer than this to its waypoint, the walker takes the next one.
    static constexpr float kReached = 0.2f;
    static constexpr float kGiftSeconds = 10.0f;
    static constexpr float kGiftPush = 20.0f;

    std::vector<engine::Ref<engine::Transform>> wayPoints;
    float speed = 10.0f;
    float speedr = 1.0f;
    engine::Ref<engine::Transform> target;
    int waypointIndex = 0;
    engine::Ref<engine::SceneObject> gif; // needs a rigid body
    engine::Ref<engine::SceneObject> dumpObject;

    void onStart() override;
    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    void nextWaypoint();
    void dropGift();
    engine::Routine push(engine::Ref<engine::RigidBody> body, engine::Vec3 force);
};

} // namespace Tovrel::HighSchool::Events
