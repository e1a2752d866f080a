#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace veradell::game {

// What the player carries and does with it: picking items up and dropping
// them, swinging them, switching a lamp. Only its state is here so far; the
// character motor reads `isAttacking` to hold the player still during a swing.
class PlayerUserActions : public engine::ComponentOf<PlayerUserActions> {
public:
    engine::Ref<engine::AnimationController> animator;
    engine::Ref<engine::SceneObject> hand;   // the right-hand attachment point
    engine::Ref<engine::SceneObject> Weapon; // the item near the player, or the item held
    bool isNearWeapon = false;
    bool hasWeapon = false;
    bool isAttacking = false;
    bool isLamp = false;
    bool isUmbrella = false;
    bool isDoorNear = false;
    bool isNPCNear = false;
    bool isLightOn = false; // kept across lamps
    engine::Ref<engine::SceneObject> templamp;
    std::shared_ptr<const engine::AudioClip> audiolantern;
    std::shared_ptr<const engine::AudioClip> audiopickup;
    bool isTwohands = false;
};

} // namespace veradell::game
