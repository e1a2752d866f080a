#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

class EventCollider;
class PCcontroller;

// One computer: the use button while the player stands at it switches it
// on (the start-up screen, then after 2.5 s a desktop picture) and off
// again. Presses during the start-up are ignored.
class PCplayer : public engine::ComponentOf<PCplayer> {
public:
    engine::Ref<::veradell::game::PCcontroller> PCcontroller;
    engine::Ref<engine::SceneObject> pcScreen; // its renderer's material shows the screen
    bool isOn = false;
    bool canoff = false; // starting up: cannot be switched off yet
    bool isAvailable = true;
    engine::Ref<EventCollider> eventCollider;

    static constexpr float kStartUpSeconds = 2.5f;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    engine::Routine LoadOS();
    void showScreen(int index);
    // The index of the screen shown, -1 before any.
    int m_screen = -1;
};

} // namespace veradell::game
