/*
 * Puts a player into a parked car and out again, and checks that car kit, cameras, interface and
 * player swap together. The fixture starts in the on-foot state, with the player already inside
 * the trigger volume. Keys or the Talk button then go through the input system, and the tests read
 * the enabled and active flags. Entering takes effect at once, but the car counts as occupied only
 * after a delay, so tests that leave or use the car's switches wait for it first.
 */
#include "game/vehicles/EnterExitSingle.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CarEngineSound.h"
#include "engine/kits/CarUserControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/vehicles/SpawnPoint.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::Key;
using engine::SceneObject;
using engine::Vec3;

// A parked car with its trigger volume, its spawn point 2 m to its left, the
// interface it swaps and a player standing in the volume.
class EnterExitSingleTest : public ::testing::Test {
protected:
    EnterExitSingleTest() {
        SceneObject& ground = tw->createObject("Ground");
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {40.0f, 1.0f, 40.0f};

        car = &tw->createObject("Auto");
        // The car's kit starts disabled, so an enabled part later shows that entering switched it
        // on.
        car->addComponent<engine::CarController>().setEnabled(false);
        car->addComponent<engine::CarUserControl>().setEnabled(false);
        car->addComponent<engine::CarEngineSound>().setEnabled(false);
        // The volume is a child of the car and reaches 3 m from its centre along x and z, so the
        // player at (1.5, 1.0) stands inside it.
        SceneObject& zone = tw->createObject("Zone", &car->transform());
        auto& volume = zone.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {6.0f, 3.0f, 6.0f};
        enterExit = &zone.addComponent<EnterExit::EnterExitSingle>();
        SceneObject& spot = tw->createObject("Spawn", &car->transform());
        // The spawn point at x = -2 also lies inside the volume. A player who gets out is
        // therefore still in reach of the entry, which makes a stray key release matter.
        spot.transform().setLocalPosition({-2.0f, 0.1f, 0.0f});
        spot.addComponent<game::SpawnPoint>();

        enterExit->Auto = *car;
        // The parts begin as they are on foot: car cameras, car controls and headlights off, the
        // two main interface objects on.
        enterExit->CammaraAuto = part("CarCamera", false);
        enterExit->CammaraAutoOutside = part("CarCameraOutside", false);
        enterExit->UIMobil = part("CarControls", false);
        enterExit->GUIPrincipal = part("Interface", true);
        enterExit->UIMobilPrincipal = part("TouchControls", true);
        enterExit->LucesAuto = part("Headlights", false);
        // Half a second is 25 frames, long enough for a second tap to fall within the delay.
        enterExit->Timetoinsure = 0.5f;

        player = &tw->createObject("Player");
        player->setTag("Player");
        player->addComponent<engine::CharacterCapsule>().teleport({1.5f, 0.05f, 1.0f});
        // Gives the physics a few steps to report the player in the volume before a test presses a
        // key.
        tw.step(3);
    }

    SceneObject& part(const std::string& name, bool active) {
        SceneObject& object = tw->createObject(name);
        object.setActive(active);
        return object;
    }

    // Both key edges get a frame, so code that reacts to the release runs here as well as code
    // that reacts to the press.
    void tap(Key key) {
        tw->system<engine::InputSystem>().pressKey(key);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(key);
        tw.step();
    }

    // Takes the CarController as the sign of driving; the other kit parts are checked separately.
    bool driving() const { return car->getComponent<engine::CarController>()->enabled(); }
    bool active(const engine::Ref<SceneObject>& object) const { return object->activeSelf(); }

    TestWorld tw{0.02f};
    SceneObject* car = nullptr;
    SceneObject* player = nullptr;
    EnterExit::EnterExitSingle* enterExit = nullptr;
};

TEST_F(EnterExitSingleTest, fHidesThePlayerAndHandsTheCarItsKitThenCountsItOccupiedAfterTheDelay) {
    ASSERT_TRUE(enterExit->firetag);
    tap(Key::F);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(driving());
    EXPECT_TRUE(car->getComponent<engine::CarUserControl>()->enabled());
    EXPECT_TRUE(car->getComponent<engine::CarEngineSound>()->enabled());
    EXPECT_TRUE(active(enterExit->CammaraAuto));
    EXPECT_TRUE(active(enterExit->UIMobil));
    EXPECT_FALSE(active(enterExit->GUIPrincipal));
    EXPECT_FALSE(active(enterExit->UIMobilPrincipal));
    // The tap took two frames, 0.04 s, so the delay of 0.5 s is still running although the car can
    // already be driven.
    EXPECT_FALSE(enterExit->isinvehicle);

    tap(Key::F); // within the delay: enters again rather than leaving
    EXPECT_TRUE(driving());
    EXPECT_FALSE(player->activeSelf());
    // The wait is longer than the whole delay, so it suffices even when counted from the second
    // tap.
    tw.stepSeconds(0.6f);
    EXPECT_TRUE(enterExit->isinvehicle);
}

TEST_F(EnterExitSingleTest, theTalkButtonReleasedInTheVolumeEntersTheCar) {
    // Holding Talk down must not enter yet; the release in the next step does.
    engine::VirtualInput::setButtonDown("Talk");
    tw.step();
    EXPECT_FALSE(driving());
    engine::VirtualInput::setButtonUp("Talk");
    tw.step();
    EXPECT_TRUE(driving());
}

// F, Escape and the on-screen button all put the player beside the car and
// give the interface back; letting go of that F does not get back in.
TEST_F(EnterExitSingleTest, everyWayOutPutsThePlayerAtTheSpawnPointWithTheInterfaceBack) {
    // The button entry calls the handler directly and then steps twice, the same number of frames
    // a key tap takes.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"F", [&] { tap(Key::F); }}, {"Escape", [&] { tap(Key::Escape); }}, {"button", [&] {
                                                                                 enterExit->salirMovil();
                                                                                 tw.step(2);
                                                                             }}};
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        tap(Key::F);
        // Without this wait the car would not count as occupied, and the F of the first way out
        // would enter again.
        tw.stepSeconds(0.6f);
        ASSERT_TRUE(enterExit->isinvehicle);
        // Leaving must turn both car cameras off after this call too, so both are checked below.
        enterExit->CamaraMovil();
        tw.step();
        leave();
        // Two further frames would reveal a player who got straight back in.
        tw.step(2);
        EXPECT_FALSE(enterExit->isinvehicle);
        EXPECT_TRUE(player->activeSelf());
        EXPECT_FALSE(driving());
        EXPECT_FALSE(car->getComponent<engine::CarEngineSound>()->enabled());
        EXPECT_FALSE(active(enterExit->CammaraAuto));
        EXPECT_FALSE(active(enterExit->CammaraAutoOutside));
        EXPECT_FALSE(active(enterExit->UIMobil));
        EXPECT_TRUE(active(enterExit->GUIPrincipal));
        EXPECT_TRUE(active(enterExit->UIMobilPrincipal));
        EXPECT_LT(Vec3::distance(player->transform().position(), Vec3(-2.0f, 0.1f, 0.0f)), 0.3f);
        // The ways share one fixture, so the player goes back to the starting spot, and the steps
        // let the volume notice before the next F.
        player->getComponent<engine::CharacterCapsule>()->teleport({1.5f, 0.05f, 1.0f});
        tw.step(2);
    }
}

TEST_F(EnterExitSingleTest, lAndCSwitchTheHeadlightsAndCamerasOnlyWhileOccupied) {
    // Tapped on foot first: both keys must be ignored and must not be remembered for when the
    // player is inside.
    tap(Key::L);
    tap(Key::C);
    EXPECT_FALSE(active(enterExit->LucesAuto));
    EXPECT_FALSE(active(enterExit->CammaraAutoOutside));
    tap(Key::F);
    tw.stepSeconds(0.6f);
    tap(Key::L);
    tap(Key::C);
    EXPECT_TRUE(active(enterExit->LucesAuto));
    EXPECT_TRUE(active(enterExit->CammaraAutoOutside));
    EXPECT_FALSE(active(enterExit->CammaraAuto));
    // A second tap undoes the first. C swaps the two cameras, so one is on and the other off after
    // each tap in the car.
    tap(Key::L);
    tap(Key::C);
    EXPECT_FALSE(active(enterExit->LucesAuto));
    EXPECT_TRUE(active(enterExit->CammaraAuto));
    EXPECT_FALSE(active(enterExit->CammaraAutoOutside));
}

} // namespace
} // namespace veradell::test
