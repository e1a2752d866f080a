#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/Director.h"
#include "engine/physics/Collider.h"

namespace veradell::game {

// Plays an authored timeline once, when the player first walks into its
// box: the game camera goes, the player and the time of day stand still
// and the touch controls hide until the timeline calls ReactiveCamera.
class CutSceneActivator : public engine::ComponentOf<CutSceneActivator> {
public:
    engine::Ref<engine::Collider> TriggerBox;
    engine::Ref<engine::Director> Director;
    bool EventIsOn = false;

    // The fastest the held player sinks, in metres a second.
    static constexpr float kMaxFallSpeed = 20.0f;

    void ReactiveCamera();

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void holdPlayer();
    void setSkyRunning(bool running);
};

} // namespace veradell::game
