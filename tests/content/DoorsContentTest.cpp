/*
 * Plays the game's own scenes through simulated keys and checks how doors and seats answer. Each
 * test calls load first, because load sets player, which standAt, feet and canMove dereference.
 * The helpers standAt, tap and hold step the world themselves, so the checks after them see a
 * state the systems have already worked on. Doors are judged both by their isOpen flag and by the
 * actual turn of the leaf, which needs extra time to finish.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/interaction/ChairInteraction.h"
#include "game/interaction/ChairSystem.h"
#include "game/interaction/DoorSystem.h"
#include "game/interaction/InteractionPrompt.h"
#include "game/interaction/UsePrompt.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Quat;
using engine::Vec3;

// A scene of the game loaded and started, with its player at hand.
class DoorsContentTest : public ::testing::Test {
protected:
    DoorsContentTest() : data("doors"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
    }

    void load(const std::string& scene) {
        tw->scenes().load(scene);
        tw.step(10);
        // Fetched anew on each load, since the player belongs to the loaded scene. Without a
        // GameState the pointer becomes null and the assertion below reports it; that assertion is
        // also why load must return void.
        player = game::GameState::Instance() ? game::GameState::Instance()->CurrentPlayer.get() : nullptr;
        ASSERT_NE(player, nullptr);
    }

    void standAt(Vec3 feet) {
        // The capsule is put 8 cm above the wanted point so that it does not start in contact with
        // the floor, and the three steps give it time to come down.
        player->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        tw.step(3);
    }

    // The press and the release each get a frame of their own, so the key is seen down for exactly
    // one step. Two frames have passed on return.
    void tap(Key key) {
        tw->system<engine::InputSystem>().pressKey(key);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(key);
        tw.step();
    }

    void hold(Key key, float seconds) {
        tw->system<engine::InputSystem>().pressKey(key);
        tw.stepSeconds(seconds);
        tw->system<engine::InputSystem>().releaseKey(key);
        tw.step();
    }

    // Neither the path nor the component is checked, so the path must name an object of the loaded
    // scene that carries a DoorSystem.
    game::DoorSystem& door(const std::string& path) { return *tw->findPath(path)->getComponent<game::DoorSystem>(); }

    // How far the door's leaf is turned from shut, in degrees.
    float swung(const std::string& path) {
        // Only the leaf's local rotation counts, so the way the whole door faces in the scene
        // makes no difference. Shut has to be the identity rotation for this to read 0.
        return Quat::angle(tw->findPath(path + "/Leaf")->transform().localRotation(), Quat::identity());
    }

    Vec3 feet() const { return player->transform().position(); }
    bool canMove() const { return player->getComponent<game::Character>()->enabled(); }

    // Declared before tw because members are built in this order and tw's settings need the
    // folder's path. Destruction runs the other way, so the folder outlives the world.
    TempFolder data;
    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
};

TEST_F(DoorsContentTest, thePlaygroundDoorSwingsOpenOnFAndShutOnFAgain) {
    load("Playground");
    standAt({19.7f, 0.0f, -14.5f});
    tap(Key::F);
    // The leaf turns over several frames, so a second is left for it to come to rest before its
    // angle is read.
    tw.stepSeconds(1.0f);
    EXPECT_TRUE(door("/RoomDoor").isOpen);
    EXPECT_NEAR(swung("/RoomDoor"), 90.0f, 0.5f);
    tap(Key::F);
    tw.stepSeconds(1.0f);
    EXPECT_FALSE(door("/RoomDoor").isOpen);
    EXPECT_NEAR(swung("/RoomDoor"), 0.0f, 0.5f);
}

TEST_F(DoorsContentTest, shuttingAShutDoorLeavesItFreeToOpenNextTime) {
    load("Playground");
    // The door has not been opened yet. If this extra close flipped or blocked its state, the
    // single F below would not leave it open.
    door("/RoomDoor").CloseDoor();
    tw.stepSeconds(1.0f);
    standAt({19.7f, 0.0f, -14.5f});
    tap(Key::F);
    tw.stepSeconds(1.0f);
    EXPECT_TRUE(door("/RoomDoor").isOpen);
    EXPECT_NEAR(swung("/RoomDoor"), 90.0f, 0.5f);
}

TEST_F(DoorsContentTest, anNpcWalkingUpToThePlaygroundDoorOpensIt) {
    load("Playground");
    engine::SceneObject& npc = tw->createObject("Pupil");
    npc.setTag("NPC");
    auto& capsule = npc.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.teleport({25.0f, 0.08f, -14.5f});
    // Ends on the frame the door opens. At 2 m/s, 90 frames of a sixtieth of a second cover 3 m,
    // from x 25 to about 22, so a door that never answers ends the loop instead of hanging the
    // test.
    for (int frame = 0; frame < 90 && !door("/RoomDoor").isOpen; ++frame) {
        capsule.simpleMove({-2.0f, 0.0f, 0.0f});
        tw.step();
    }
    EXPECT_TRUE(door("/RoomDoor").isOpen);
    EXPECT_GT(npc.transform().position().x, 21.5f); // opened before it reached the leaf
    tw.stepSeconds(1.0f);
    EXPECT_NEAR(swung("/RoomDoor"), 90.0f, 0.5f);
}

// Shut doors leave their doorways in the navigation mesh, so that people
// walk up to them and open them.
TEST_F(DoorsContentTest, aPathLeadsThroughTheShutPlaygroundDoor) {
    load("Playground");
    ASSERT_FALSE(door("/RoomDoor").isOpen);
    const std::vector<Vec3> path =
        tw->system<engine::NavigationSystem>().findPath({25.0f, 0.0f, -14.5f}, {17.5f, 0.0f, -14.5f});
    ASSERT_FALSE(path.empty());
    // The end is checked as well as the length, because a path that stopped in front of the door
    // would also be short.
    EXPECT_NEAR((path.back() - Vec3(17.5f, 0.0f, -14.5f)).length(), 0.0f, 0.3f);
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).length();
    // The straight line from x 25 to 17.5 is 7.5 m. One metre of slack allows for bends near the
    // doorway but not for a longer way round.
    EXPECT_LT(length, 8.5f);
}

TEST_F(DoorsContentTest, thePlaygroundChairSeatsOnEOrFAndTheOlderSeatOnF) {
    load("Playground");
    const auto& chair = *tw->find("Chair")->getComponent<game::ChairInteraction>();
    standAt({2.0f, 0.0f, -3.0f});
    const auto& prompt = *tw->findComponent<game::InteractionPrompt>();
    EXPECT_TRUE(prompt.panel->activeSelf());
    EXPECT_EQ(prompt.label->text, "F  Sit");
    EXPECT_FALSE(tw->findComponent<game::UsePrompt>()->panel->activeSelf()); // one line at a time
    tap(Key::E);
    EXPECT_TRUE(chair.isOccupied);
    EXPECT_EQ(prompt.label->text, "F  Stand");
    // Sitting switches the Character component off, and standing up must switch it on again.
    EXPECT_FALSE(canMove());
    tap(Key::F);
    EXPECT_FALSE(chair.isOccupied);
    EXPECT_TRUE(canMove());

    const auto& seat = *tw->find("OldSeat")->getComponent<game::ChairSystem>();
    standAt({2.2f, 0.0f, -6.0f});
    tap(Key::F);
    EXPECT_TRUE(seat.isSit);
    // isSit is set at once, but the body's place is compared only after a second, when it must be
    // within 1 cm of PlacesSIT.
    tw.stepSeconds(1.0f);
    EXPECT_NEAR((feet() - tw->findPath("/OldSeat/PlacesSIT")->transform().position()).length(), 0.0f, 0.01f);
    tap(Key::F);
    EXPECT_FALSE(seat.isSit);
    EXPECT_TRUE(canMove());
}

// Blocked by the shut door, the player opens it and walks in.
TEST_F(DoorsContentTest, theSchoolAndTheHousesAreEnteredThroughTheirDoors) {
    load("VeradellDia");
    const struct {
        const char* door;
        Vec3 start;
        Key walk;
        float wallZ; // the front wall's middle
    } buildings[] = {
        {"/School/SchoolDoor", {0.0f, 0.0f, 22.0f}, Key::W, 25.15f},
        {"/House1/House1Door", {-40.0f, 0.0f, -17.0f}, Key::S, -20.15f},
        {"/House6/House6Door", {40.0f, 0.0f, -17.0f}, Key::S, -20.15f},
    };
    for (const auto& b : buildings) {
        standAt(b.start);
        // Multiplying by this sign turns both walking directions into one measure, the distance
        // past the wall. At the school, feet at z 24.7 give (24.7 - 25.15) * 1 = -0.45; at a
        // house, feet at z -19.7 give (-19.7 + 20.15) * -1 = -0.45. Negative is outside, positive
        // inside.
        const float inward = b.walk == Key::W ? 1.0f : -1.0f;
        // Each start lies 3.15 m from its wall, so a second and a half of jogging is enough to
        // reach the door and press against it.
        hold(b.walk, 1.5f);
        EXPECT_LT((feet().z - b.wallZ) * inward, -0.3f) << b.door << " lets the player through shut";
        tap(Key::F);
        EXPECT_TRUE(door(b.door).isOpen) << b.door;
        tw.stepSeconds(1.0f);
        hold(b.walk, 1.0f);
        EXPECT_GT((feet().z - b.wallZ) * inward, 1.5f) << b.door << " keeps the player out";
    }
}

} // namespace
} // namespace veradell::test
