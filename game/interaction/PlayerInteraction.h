#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/IInteractable.h"

#include <cstdint>

namespace veradell::game {

// The player's reach: each frame finds the nearest interactable within
// interactionRange on the interactable layers, points the interaction marker
// at it, and hands it the press of the interaction button (the input
// state's action2, or the F key).
class PlayerInteraction : public engine::ComponentOf<PlayerInteraction> {
public:
    float interactionRange = 2.0f;
    std::uint32_t interactableLayer = 0; // a layer mask
    // The component that is the nearest IInteractable found this frame.
    engine::Ref<engine::Component> currentInteractable;
    bool isShowInteraction = false; // this probe switched the marker on

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

private:
    static bool pressed();
    IInteractable* nearest() const;
    void pointMarkerAt(IInteractable& target);
    void hideMarker();
};

} // namespace veradell::game
