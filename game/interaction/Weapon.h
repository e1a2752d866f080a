#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <memory>

namespace veradell::game {

// What kind of item a carriable object is and how it sits in the hand. The
// player's actions set isAttacking during a swing; characters that can be
// struck react only to an attacking item.
class Weapon : public engine::ComponentOf<Weapon> {
public:
    enum class WeaponType { Weapon = 0, Cosmetic = 1, Lamp = 2, Knife = 3 };

    engine::Quat weaponRotation;
    engine::Vec3 weaponPosition;
    bool isAttacking = false;
    std::shared_ptr<const engine::AudioClip> hitAudio;
    engine::Ref<engine::SceneObject> particleSystem;
    engine::Ref<engine::SceneObject> itemCollection;
    WeaponType weaponType = WeaponType::Weapon;

    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
