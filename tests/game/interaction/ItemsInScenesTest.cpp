/*
 * Loads scenes from the real content and checks that the items placed there work with the player's
 * actions. load must come first: it starts the scene and fills actions, which standBeside relies
 * on. From there the lamp test goes on as a player would, standing by the item, pressing keys and
 * looking at where it hangs in the scene tree, while the yard test only takes stock of what is
 * there.
 */
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "content/Playground.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/interaction/Weapon.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Key;
using engine::SceneObject;

// A scene with items, loaded and started.
class SceneItems : public ::testing::Test {
protected:
    // Loads the scene and takes its player's actions.
    void load(void (*define)(engine::World&), const std::string& scene) {
        // The scene must be defined before it can be loaded by name, and ten frames pass before
        // the hub is asked for its player.
        define(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load(scene);
        tw.step(10);
        SceneObject* player = game::GameState::Instance() ? game::GameState::Instance()->CurrentPlayer.get() : nullptr;
        ASSERT_NE(player, nullptr);
        actions = player->getComponent<game::PlayerUserActions>();
    }

    void press(Key key) {
        tw->system<engine::InputSystem>().pressKey(key);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(key);
        tw.step();
    }

    void standBeside(SceneObject& item) {
        engine::Vec3 at = item.transform().position() + engine::Vec3(0.8f, 0.0f, 0.0f);
        // An item may rest on something raised, so the feet are put at floor height whatever the
        // item's own height.
        at.y = 0.0f;
        actions->object().getComponent<engine::CharacterCapsule>()->teleport(at);
        tw.step(5);
    }

    GameTestWorld tw;
    game::PlayerUserActions* actions = nullptr;
};

TEST_F(SceneItems, thePlaygroundsLampGoesInTheRightHandAndLights) {
    load(content::definePlayground, content::kPlaygroundScene);
    ASSERT_TRUE(game::GameState::Instance());
    ASSERT_TRUE(game::GameState::Instance()->WaypointInteraction);
    SceneObject* lamp = tw->findPath("/ItemStation/Lamp");
    ASSERT_NE(lamp, nullptr);
    standBeside(*lamp);
    ASSERT_TRUE(actions->isNearWeapon);
    press(Key::F);
    ASSERT_TRUE(actions->hasWeapon);
    // Two parents up, because the item hangs on an object inside the hand, not on the hand itself.
    EXPECT_EQ(lamp->transform().parent()->parent()->object().name(), "RightHand");
    press(Key::E);
    EXPECT_TRUE(actions->isLightOn);
    EXPECT_TRUE(lamp->getComponentInChildren<engine::Light>()->enabled());
    press(Key::F);
    tw.stepSeconds(2.0f);
    EXPECT_EQ(lamp->transform().parent(), &tw->findPath("/ItemStation")->transform());
    EXPECT_LT(lamp->transform().position().y, 0.3f);
}

TEST_F(SceneItems, theSchoolYardHasItemsOfEveryKindAndTheHubItsMarker) {
    load(content::defineVeradellDia, content::kMainScene);
    ASSERT_TRUE(game::GameState::Instance()->WaypointInteraction);
    SceneObject* yard = tw->findPath("/SchoolYardItems");
    ASSERT_NE(yard, nullptr);
    // Each type sets the bit of its own number, so types 0 and 2 would give 0b101. Duplicates
    // change nothing, and 0b1111 needs types 0 to 3 and no other.
    int kinds = 0;
    for (engine::Transform* child : yard->transform().children())
        if (const auto* weapon = child->object().getComponent<game::Weapon>())
            kinds |= 1 << static_cast<int>(weapon->weaponType);
    EXPECT_EQ(kinds, 0b1111);
}

} // namespace
} // namespace veradell::test
