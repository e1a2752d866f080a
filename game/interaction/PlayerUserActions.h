#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string_view>

namespace engine {
class Collider;
}

namespace veradell::game {

class WaypointInteraction;

// What the player carries and does with it, from two buttons. The action
// button (E, "Attack" released, the right trigger) swings the item held, or
// switches a lamp; the use button (F, "Talk" released, action2) picks up the
// item within reach, or drops the one held. Triggers note what is near (an
// item, a door, someone to talk to) and point the hub's interaction marker
// at it. The character motor reads `isAttacking` to hold the player still.
//
// One press does one thing: a frame whose action press did something takes
// no use press (the keyboard's E is also the input state's action2), and the
// "Talk" release that comes from letting go of F is not a second use press.
class PlayerUserActions : public engine::ComponentOf<PlayerUserActions> {
public:
    static constexpr std::string_view attack = "Attack";
    static constexpr std::string_view talk = "Talk";
    static constexpr std::string_view sweapon = "Weapon";
    static constexpr std::string_view sdoor = "Door";
    static constexpr std::string_view snpc = "NPC";
    static constexpr std::string_view animUmbrella = "Umbrella";
    static constexpr std::string_view lamp = "Lamp";
    // Seconds a swing lasts.
    static constexpr float kSwingSeconds = 1.0f;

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

    // Puts an item in both hands at a local pose under `hand` (quest boxes, animals).
    void AddObjectHand(engine::SceneObject& item, engine::Vec3 position, engine::Quat rotation);
    // The swing: after kSwingSeconds the carrying pose returns.
    engine::Routine Attacking();

    // The two buttons as this frame's input has them.
    static bool actionPressed();
    static bool usePressed();

    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void describe(engine::FieldWriter& out) const override;

private:
    // True when the press did something.
    bool actionButton();
    void useButton();
    void switchLamp();
    void swing();
    void drop();
    void pickUp();
    void setBool(std::string_view name, bool value);
    WaypointInteraction* marker() const;
    void pointMarker(engine::Collider& at, engine::Vec3 offset, int picture);
    void clearMarker();
};

} // namespace veradell::game
