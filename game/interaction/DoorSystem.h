#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace veradell::game {

class DoorCollider;

// A swinging door with a trigger box on each side. The use button opens or
// closes it while the player stands in either box; an NPC walking into one
// opens a closed door, with the opening sound. Its animation controller
// plays the swing on the triggers "Open1", "Open2" and "Close"; the sounds
// play through the hub.
class DoorSystem : public engine::ComponentOf<DoorSystem> {
public:
    enum class DoorType { Mode1 = 0, Mode2 = 1 };

    engine::Ref<engine::AnimationController> Animator; // on the door's object; found at start when empty
    engine::Ref<engine::SceneObject> colliderFront;    // carries a DoorCollider
    engine::Ref<engine::SceneObject> collierBack;      // carries a DoorCollider
    bool isOpen = false;                               // true at start opens the door
    DoorType doorType = DoorType::Mode1;
    std::shared_ptr<const engine::AudioClip> openClip;
    std::shared_ptr<const engine::AudioClip> CloseClip;

    void CloseDoor();

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void OpenDoor();
    const char* openTrigger() const;
    void fire(const char* trigger);
    void playSound(const std::shared_ptr<const engine::AudioClip>& clip);
    bool playerAtDoor() const;
    bool npcAtDoor() const;
};

} // namespace veradell::game
