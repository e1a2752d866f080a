#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace veradell::game {

// The quest marker on the game camera's object: keeps its icon over the
// target (at the screen's edge when the target is behind the view) and
// shows how far the player is from it, never less than 0 m.
class MissionWaypoint : public engine::ComponentOf<MissionWaypoint> {
public:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Text> meter;
    engine::Vec3 offset;
    float distance_limit = 4.0f;
    engine::Ref<engine::SceneObject> currentPlayer;

    // The readout for a player `distance` metres from the target.
    static std::string readout(float distance, float distanceLimit);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
