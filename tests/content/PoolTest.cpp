/*
 * Checks swimming and the underwater overlay in the two scenes that have a pool, running every
 * test once for each. The fixture loads the scene named by the parameter and looks up the player,
 * its Character, its Underwater component and the overlay panel. One test walks in and out by
 * keys; the other places the swimmer at chosen depths with put.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/water/Underwater.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Vec3;

// A scene with a pool, loaded and started.
class PoolTest : public ::testing::TestWithParam<const char*> {
protected:
    PoolTest() : data("pool"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load(GetParam());
        tw.step(10);
        player = game::GameState::Instance() ? game::GameState::Instance()->CurrentPlayer.get() : nullptr;
        motor = player ? player->getComponent<game::Character>() : nullptr;
        eyes = player ? player->getComponentInChildren<game::Underwater>() : nullptr;
        overlay = tw->find("/CanvasUnderwater/PanelUnderwater");
    }

    // No step follows the release, so the world first sees the key up in the next call that steps
    // it.
    void walk(Key key, float seconds) {
        auto& input = tw->system<engine::InputSystem>();
        input.pressKey(key);
        tw.stepSeconds(seconds);
        input.releaseKey(key);
    }
    void put(Vec3 feet) {
        player->getComponent<engine::CharacterCapsule>()->teleport(feet);
        tw.step(3);
    }
    // The component's flag and the visible panel must change together.
    void expectUnder(bool under) {
        EXPECT_EQ(eyes->isActive, under);
        EXPECT_EQ(overlay->activeSelf(), under);
    }

    TempFolder data;
    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
    game::Character* motor = nullptr;
    game::Underwater* eyes = nullptr;
    engine::SceneObject* overlay = nullptr;
};

TEST_P(PoolTest, aWalkUpTheRampAndDownTheBeachSwimsAndTheBeachLeadsOut) {
    ASSERT_NE(motor, nullptr);
    // Each pool's ramp climbs towards +x, in line with the pool's middle.
    const Vec3 ramp = std::string(GetParam()) == "Playground" ? Vec3(9.0f, 0.0f, 22.0f) : Vec3(22.0f, 0.0f, 6.0f);
    put(ramp);
    walk(Key::D, 6.0f);
    EXPECT_TRUE(motor->isSwimming);
    const float swimming = player->transform().position().y;
    // Feet at 1.0 and 1.3 m under put the surface at a height of 2.3 in both scenes.
    EXPECT_NEAR(swimming, 1.0f, 0.1f) << "feet 1.3 m under the surface";
    walk(Key::D, 2.0f);
    EXPECT_NEAR(player->transform().position().y, swimming, 1e-3f);
    EXPECT_FALSE(eyes->isActive) << "the eyes stay above the surface";

    walk(Key::A, 9.0f);
    EXPECT_FALSE(motor->isSwimming);
    EXPECT_LT(player->transform().position().y, 0.2f) << "down the ramp again";
    EXPECT_TRUE(motor->IsGrounded());
    // Leaving the water must give back the jogging speed that swimming had replaced.
    EXPECT_NEAR(motor->movementSettings.jogSpeed, 4.0f, 1e-6f);
}

TEST_P(PoolTest, theOverlayShowsWhileTheSwimmersEyesAreUnderTheSurface) {
    ASSERT_NE(eyes, nullptr);
    ASSERT_NE(overlay, nullptr);
    const Vec3 deep = std::string(GetParam()) == "Playground" ? Vec3(27.5f, 0.0f, 22.0f) : Vec3(43.0f, 0.0f, 6.0f);
    // The eyes are 1.55 m above the feet. Feet at 0.9 put them at 2.45, which is 0.15 m above the
    // surface at 2.3; feet at 0.3 put them at 1.85, below it.
    put(deep + Vec3(0.0f, 0.9f, 0.0f));
    ASSERT_TRUE(motor->isSwimming);
    expectUnder(false);
    put(deep + Vec3(0.0f, 0.3f, 0.0f)); // eyes 0.45 m under the surface
    expectUnder(true);
    put(deep + Vec3(0.0f, 0.9f, 0.0f));
    expectUnder(false);
}

// The tests give the town's coordinates to any name other than Playground, so a further scene
// needs positions of its own.
INSTANTIATE_TEST_SUITE_P(Scenes, PoolTest, ::testing::Values("Playground", "VeradellDia"));

} // namespace
} // namespace veradell::test
