/*
 * Switches the game into a cut-scene and back. Entering the box turns off the camera, player
 * control, sky time and touch controls and enables the director; ReactiveCamera undoes these in
 * turn. Between the two, EventIsOn makes onFrame pull the held player down. Missing references are
 * skipped, so a scene without a sky or a director still runs the rest.
 */
#include "game/npc/CutSceneActivator.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"

#include <algorithm>

namespace veradell::game {

namespace {

// Null when there is no GameState or no current player, so callers test the result before using
// it.
engine::SceneObject* currentPlayer() {
    const GameState* hub = GameState::Instance().get();
    return hub ? hub->CurrentPlayer.get() : nullptr;
}

void setMainCameraActive(bool active) {
    const GameState* hub = GameState::Instance().get();
    if (hub && hub->MainCameraGame) hub->MainCameraGame->setActive(active);
}

} // namespace

void CutSceneActivator::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    // Turned off at the first entry and not turned on again by ReactiveCamera, which is what keeps
    // the cut-scene to a single run.
    if (TriggerBox) TriggerBox->setEnabled(false);
    setMainCameraActive(false);
    holdPlayer();
    if (Director) Director->setEnabled(true);
    setSkyRunning(false);
    engine::Controllers::setTouchControlsEnabled(false);
    EventIsOn = true;
}

void CutSceneActivator::holdPlayer() {
    engine::SceneObject* player = currentPlayer();
    if (!player) return;
    if (auto* motor = player->getComponent<Character>()) {
        // ReactiveCamera restores exactly these two settings, so anything else switched off on the
        // motor here needs its counterpart there.
        motor->isPlayer = false;
        motor->setEnabled(false);
    }
    if (auto* capsule = player->getComponent<engine::CharacterCapsule>()) capsule->move(engine::Vec3::zero());
    if (auto* animator = player->getComponentInChildren<engine::AnimationController>()) {
        // Without this the animator would keep the values from the moment of entry and could go on
        // showing a walk or a fall while the player is held.
        animator->setFloat("HorizontalSpeed", 0.0f);
        animator->setFloat("VerticalSpeed", 0.0f);
        animator->setBool("IsGrounded", true);
    }
}

// The held player keeps a slight pull down, so a capsule left in the air
// settles while the cut-scene plays.
void CutSceneActivator::onFrame() {
    if (!EventIsOn) return;
    engine::SceneObject* player = currentPlayer();
    auto* capsule = player ? player->getComponent<engine::CharacterCapsule>() : nullptr;
    if (!capsule) return;
    const float step = engine::Time::fixedDelta();
    // The speed is worked out afresh and does not build up: a step of 0.02 s gives 0.12 m/s, so
    // this frame moves the capsule down 0.0024 m.
    const float speed = std::min(6.0f * step, kMaxFallSpeed);
    capsule->move(engine::Vec3(0.0f, -speed, 0.0f) * step);
}

void CutSceneActivator::ReactiveCamera() {
    if (Director) Director->setEnabled(false);
    setMainCameraActive(true);
    if (engine::SceneObject* player = currentPlayer())
        if (auto* motor = player->getComponent<Character>()) {
            motor->setEnabled(true);
            motor->isPlayer = true;
        }
    setSkyRunning(true);
    EventIsOn = false;
    engine::Controllers::setTouchControlsEnabled(true);
}

void CutSceneActivator::setSkyRunning(bool running) {
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) sky->timeProgress = running;
}

void CutSceneActivator::describe(engine::FieldWriter& out) const { out.boolean("EventIsOn", EventIsOn); }

} // namespace veradell::game
