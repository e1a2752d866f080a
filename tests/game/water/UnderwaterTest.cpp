#include "game/GameTestWorld.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/menu/MenuGame.h"
#include "game/water/Underwater.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {
namespace {

using engine::Vec3;
using game::Underwater;

// The hub's current player (its motor stands still, only its swimming flag
// counts), an eye sensor carrying Underwater with its overlay and the two
// snapshots, and volumes to move the sensor into: "WaterUnder" round
// x = 10, a second one round x = 20 that overlaps it at x = 15, and "Water"
// round x = 30 overlapping the second at x = 25.
class UnderwaterTest : public ::testing::Test {
protected:
    UnderwaterTest() {
        auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
        engine::SceneObject& player = tw->createObject("Player");
        motor = &player.addComponent<game::Character>();
        motor->setEnabled(false);
        hub.CurrentPlayer = player;

        auto mixer = engine::Audio::system().addMixer("Master");
        mix = mixer.get();
        // Only its snapshots are read: the menu itself never starts.
        engine::SceneObject& menuObject = tw->createObject("MenuGame");
        menuObject.setActive(false);
        auto& menu = menuObject.addComponent<game::MenuGame>();
        menu.Amsmain = mixer->addSnapshot("Amsmain");
        menu.AmsUnderWater = mixer->addSnapshot("AmsUnderWater", 0.8f, 800.0f);

        overlay = &tw->createObject("Overlay");
        overlay->setActive(false);
        eye = &tw->createObject("Eye");
        eye->addComponent<engine::RigidBody>().isKinematic = true;
        eye->addComponent<engine::SphereCollider>().isTrigger = true;
        underwater = &eye->addComponent<Underwater>();
        underwater->Water = *overlay;
        underwater->menuGame = menu;

        volume("WaterUnder", "WaterUnder", 10.0f, 12.0f);
        volume("WaterUnder2", "WaterUnder", 20.0f, 12.0f);
        volume("Water", "Water", 30.0f, 12.0f);
        tw.step();
    }

    void volume(const std::string& name, const char* tag, float x, float width) {
        engine::SceneObject& object = tw->createObject(name);
        object.setTag(tag);
        object.transform().setPosition({x, 0.0f, 0.0f});
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = {width, 4.0f, 4.0f};
        box.isTrigger = true;
    }

    void moveEye(float x) {
        eye->transform().setPosition({x, 0.0f, 0.0f});
        tw.step(2);
    }

    void expectUnderwater(bool under) {
        EXPECT_EQ(underwater->isActive, under);
        EXPECT_EQ(overlay->activeSelf(), under);
        EXPECT_EQ(mix->currentSnapshot()->name, under ? "AmsUnderWater" : "Amsmain");
    }

    GameTestWorld tw;
    game::Character* motor = nullptr;
    engine::AudioMixer* mix = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::SceneObject* eye = nullptr;
    Underwater* underwater = nullptr;
};

TEST_F(UnderwaterTest, anEntryBeforeThePlayerSwimsDoesNothingALaterOneSwitchesOver) {
    moveEye(10.0f);
    expectUnderwater(false);

    motor->isSwimming = true;
    tw.step(5);
    expectUnderwater(false); // staying in is no entry
    moveEye(0.0f);
    moveEye(10.0f);
    expectUnderwater(true);
    tw.step();
    EXPECT_FLOAT_EQ(mix->transitionProgress(), 1.0f) << "over 0.01 s, within the frame";
}

TEST_F(UnderwaterTest, aSecondEntryWhileUnderChangesNothing) {
    motor->isSwimming = true;
    moveEye(10.0f);
    expectUnderwater(true);
    mix->findSnapshot("Amsmain")->transitionTo(0.0f); // another part set the mix meanwhile
    moveEye(15.0f);                                   // into the second volume as well
    EXPECT_TRUE(underwater->isActive);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(mix->currentSnapshot()->name, "Amsmain");
}

TEST_F(UnderwaterTest, onlyLeavingAWaterUnderVolumeEndsIt) {
    motor->isSwimming = true;
    moveEye(25.0f); // in the second "WaterUnder" and in "Water"
    expectUnderwater(true);
    motor->isSwimming = false;
    moveEye(22.0f); // out of "Water" only
    expectUnderwater(true);
    moveEye(0.0f);
    expectUnderwater(false);
    moveEye(-10.0f);
    expectUnderwater(false); // an exit while not under does nothing
}

TEST_F(UnderwaterTest, withoutAHubNothingSwitches) {
    motor->isSwimming = true;
    tw->destroy(*tw->find("GameState"));
    tw.step();
    moveEye(10.0f);
    expectUnderwater(false);
}

} // namespace
} // namespace veradell::test
