/*
 * Builds one door with a front and a back trigger box, puts bodies in and out of those boxes, and
 * checks the door's flag, its animator state and the clips now playing. DoorScene is wired but
 * left inactive, so a test can set isOpen or doorType before start wakes the door. After that,
 * standAt moves a body and steps the world, the boxes update their flags, and a press or a direct
 * call acts on the door. The boxes span 0.5 to 2.5 m to either side in x and 1 m either way in z.
 */
#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/core/GameState.h"
#include "game/interaction/DoorCollider.h"
#include "game/interaction/DoorSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Vec3;
using game::DoorCollider;
using game::DoorSystem;

// Clips carry just a name and a length; soundsOf tells them apart by pointer. Half a second is
// long enough to be counted right after a press and short enough to end before the next case.
std::shared_ptr<const engine::AudioClip> doorSound(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 0.5f;
    return clip;
}

// Closed, opened either way, closed again: enough states to see which
// trigger the door fired.
std::shared_ptr<const engine::AnimatorGraph> doorGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Door");
    graph.triggerParameter("Open1").triggerParameter("Open2").triggerParameter("Close");
    graph.state("Closed", 1.0f);
    graph.state("Open1", 1.0f);
    graph.state("Open2", 1.0f);
    // Each open state shares its name with the trigger that leads to it, so the two passes give
    // four transitions. None joins Open1 to Open2: an open door has to close first.
    for (const char* open : {"Open1", "Open2"}) {
        graph.transition("Closed", open).when(open, ConditionMode::If);
        graph.transition(open, "Closed").when("Close", ConditionMode::If);
    }
    return graph.build();
}

// A door at the origin in the x = 0 plane, its front box on +x and its back
// box on -x, each 2 m across and centred 1.5 m from the door; the hub with
// its sound template; a player capsule far from both boxes.
struct DoorScene {
    DoorScene() {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        tw->createObject("SoundPlayers").addComponent<engine::AudioSource>();
        engine::SceneObject& object = tw->createObject("Door");
        object.setActive(false);
        object.addComponent<engine::AnimationController>().graph = doorGraph();
        door = &object.addComponent<DoorSystem>();
        door->openClip = openClip;
        door->CloseClip = closeClip;
        door->colliderFront = triggerBox("Front", 1.5f, object);
        door->collierBack = triggerBox("Back", -1.5f, object);
        player = &body("Player", {10.0f, 0.0f, 0.0f});
    }

    engine::SceneObject& triggerBox(const char* name, float x, engine::SceneObject& parent) {
        engine::SceneObject& box = tw->createObject(name, &parent.transform());
        box.transform().setLocalPosition({x, 1.0f, 0.0f});
        auto& collider = box.addComponent<engine::BoxCollider>();
        collider.isTrigger = true;
        collider.size = {2.0f, 2.0f, 2.0f};
        box.addComponent<DoorCollider>();
        return box;
    }

    // The tag doubles as the object's name and decides which flag a box raises, the player's or
    // the NPC's. The body has a capsule but no motor, so tests move it themselves.
    engine::SceneObject& body(const char* tag, Vec3 feet) {
        engine::SceneObject& object = tw->createObject(tag);
        object.setTag(tag);
        auto& capsule = object.addComponent<engine::CharacterCapsule>();
        capsule.radius = 0.3f;
        capsule.teleport(feet);
        return object;
    }

    // Activates the door and lets the triggers see where everyone stands.
    void start() {
        door->object().setActive(true);
        tw.step(2);
    }

    void standAt(engine::SceneObject& who, Vec3 feet) {
        who.getComponent<engine::CharacterCapsule>()->teleport(feet);
        tw.step(2);
    }

    void pressUse() {
        tw->system<engine::InputSystem>().pressKey(engine::Key::F);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(engine::Key::F);
        tw.step();
    }

    int soundsOf(const std::shared_ptr<const engine::AudioClip>& clip) {
        int count = 0;
        for (engine::AudioSource* source : tw->findComponents<engine::AudioSource>())
            if (source->clip == clip && source->isPlaying()) ++count;
        return count;
    }

    std::string state() const { return door->getComponent<engine::AnimationController>()->currentStateName(); }

    GameTestWorld tw;
    std::shared_ptr<const engine::AudioClip> openClip = doorSound("door_open");
    std::shared_ptr<const engine::AudioClip> closeClip = doorSound("door_close");
    game::GameState* hub = nullptr;
    DoorSystem* door = nullptr;
    engine::SceneObject* player = nullptr;
};

TEST(Doors, theUseButtonInEitherBoxOpensThenClosesTheDoorWithItsSounds) {
    DoorScene scene;
    struct Case {
        const char* where;
        Vec3 feet;
        bool talkButton;
    };
    // The edge case has the capsule's side at 2.75 - 0.3 = 2.45, inside the box's end at 2.5.
    const Case cases[] = {
        {"front, F", {1.5f, 0.0f, 0.0f}, false},
        {"back, F", {-1.5f, 0.0f, 0.0f}, false},
        {"front, Talk", {1.5f, 0.0f, 0.0f}, true},
        {"front edge, just inside", {2.75f, 0.0f, 0.0f}, false},
    };
    scene.start();
    // The cases share one scene, so each must end with the door closed, the sounds over and the
    // player outside.
    for (const Case& c : cases) {
        scene.standAt(*scene.player, c.feet);
        const auto use = [&] {
            if (c.talkButton) {
                engine::VirtualInput::setButtonDown("Talk");
                scene.tw.step();
                engine::VirtualInput::setButtonUp("Talk");
                scene.tw.step();
            } else {
                scene.pressUse();
            }
        };
        use();
        EXPECT_TRUE(scene.door->isOpen) << c.where;
        // Front and back both give Open1, so the side the player uses does not choose the way the
        // door opens.
        EXPECT_EQ(scene.state(), "Open1") << c.where;
        EXPECT_EQ(scene.soundsOf(scene.openClip), 1) << c.where;
        use();
        EXPECT_FALSE(scene.door->isOpen) << c.where;
        EXPECT_EQ(scene.state(), "Closed") << c.where;
        EXPECT_EQ(scene.soundsOf(scene.closeClip), 1) << c.where;
        // One second outlasts the 0.5 s clips; otherwise the next case could count two of the
        // same.
        scene.tw.stepSeconds(1.0f); // the sounds end
        scene.standAt(*scene.player, {10.0f, 0.0f, 0.0f});
    }
}

TEST(Doors, theUseButtonAwayFromBothBoxesDoesNothing) {
    DoorScene scene;
    scene.start();
    // The second place puts the capsule's side at 2.85 - 0.3 = 2.55, just past the front box; the
    // third stands beside the door, with its near side at 1.35 - 0.3 = 1.05 in z, and between the
    // boxes in x.
    for (const Vec3 feet : {Vec3(10.0f, 0.0f, 0.0f), Vec3(2.85f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.35f)}) {
        scene.standAt(*scene.player, feet);
        scene.pressUse();
        EXPECT_FALSE(scene.door->isOpen) << feet.x << " " << feet.z;
        EXPECT_EQ(scene.state(), "Closed");
        EXPECT_EQ(scene.soundsOf(scene.openClip) + scene.soundsOf(scene.closeClip), 0);
    }
}

TEST(Doors, anNpcWalkingUpOpensAClosedDoorWithTheOpeningSoundAndLeavesAnOpenOneAlone) {
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "open door" : "closed door");
        DoorScene scene;
        // Set before start, as the door reads it when it wakes; an open door then takes its open
        // state without a sound.
        scene.door->isOpen = openBefore;
        scene.start();
        engine::SceneObject& npc = scene.body("NPC", {-6.0f, 0.0f, 0.0f});
        auto& capsule = *npc.getComponent<engine::CharacterCapsule>();
        // The capsule's leading side meets the back box at -2.5 when its centre is at -2.8, after
        // about 32 of the 40 frames, so the opening clip is still playing when the loop ends.
        for (int frame = 0; frame < 40; ++frame) {
            capsule.move({0.1f, 0.0f, 0.0f}); // walks from -6 to -2
            scene.tw.step();
        }
        // The back box raises this flag as well, so the "Front" in its name does not tell the
        // side.
        EXPECT_TRUE(scene.door->collierBack->getComponent<DoorCollider>()->isNPCFrontDoor);
        EXPECT_TRUE(scene.door->isOpen);
        EXPECT_EQ(scene.state(), "Open1");
        EXPECT_EQ(scene.soundsOf(scene.openClip), openBefore ? 0 : 1);
        EXPECT_EQ(scene.soundsOf(scene.closeClip), 0);

        scene.standAt(npc, {-10.0f, 0.0f, 0.0f}); // leaving closes nothing
        EXPECT_FALSE(scene.door->collierBack->getComponent<DoorCollider>()->isNPCFrontDoor);
        EXPECT_TRUE(scene.door->isOpen);
    }
}

TEST(Doors, aDoorOpenAtStartOpensByItsTypeAndCloseDoorShutsIt) {
    struct Case {
        DoorSystem::DoorType type;
        const char* opened;
    };
    for (const Case c : {Case{DoorSystem::DoorType::Mode1, "Open1"}, Case{DoorSystem::DoorType::Mode2, "Open2"}}) {
        DoorScene scene;
        scene.door->isOpen = true;
        scene.door->doorType = c.type;
        scene.start();
        EXPECT_EQ(scene.state(), c.opened);
        EXPECT_EQ(scene.soundsOf(scene.openClip), 0); // opening at start is silent
        // A direct call shuts the door with nobody in a box and no press; the step lets the
        // animator take the trigger.
        scene.door->CloseDoor();
        scene.tw.step();
        EXPECT_FALSE(scene.door->isOpen);
        EXPECT_EQ(scene.state(), "Closed");
        EXPECT_EQ(scene.soundsOf(scene.closeClip), 1);
    }
}

TEST(Doors, thePlayerLeavingABoxClearsItsFlag) {
    DoorScene scene;
    scene.start();
    scene.standAt(*scene.player, {1.5f, 0.0f, 0.0f});
    const auto& front = *scene.door->colliderFront->getComponent<DoorCollider>();
    EXPECT_TRUE(front.isFrontDoor);
    EXPECT_FALSE(front.isNPCFrontDoor);
    scene.standAt(*scene.player, {10.0f, 0.0f, 0.0f});
    EXPECT_FALSE(front.isFrontDoor);
}

} // namespace
} // namespace veradell::test
