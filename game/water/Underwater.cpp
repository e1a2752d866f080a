/*
 * Turns entering and leaving a "WaterUnder" volume into one switch, show, which sets the overlay
 * and the sound mix together. isActive lets only real changes through, so a second entry while
 * already under does not start the transition again.
 */
#include "game/water/Underwater.h"

#include "engine/core/FieldWriter.h"
#include "engine/physics/Collider.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/menu/MenuGame.h"

namespace veradell::game {
namespace {

constexpr const char* kWaterUnderTag = "WaterUnder";
constexpr float kMixSeconds = 0.01f;

} // namespace

void Underwater::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(kWaterUnderTag) || isActive || !playerIsSwimming()) return;
    show(true);
}

void Underwater::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(kWaterUnderTag) || !isActive) return;
    show(false);
}

// No current player, or one without a Character, counts as not swimming.
bool Underwater::playerIsSwimming() {
    const Character* motor = GameState::currentPlayerComponent<Character>();
    return motor && motor->isSwimming;
}

void Underwater::show(bool underwater) {
    isActive = underwater;
    if (Water) Water->setActive(underwater);
    // The overlay has already been switched by now, so it works without a menu.
    if (!menuGame) return;
    const auto& snapshot = underwater ? menuGame->AmsUnderWater : menuGame->Amsmain;
    if (snapshot) snapshot->transitionTo(kMixSeconds);
}

void Underwater::describe(engine::FieldWriter& out) const { out.boolean("isActive", isActive); }

} // namespace veradell::game
