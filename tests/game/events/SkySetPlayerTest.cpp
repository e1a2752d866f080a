/*
 * Tests that a component on a cut-scene camera object takes over the sky while that object is
 * active and hands it back when the object is hidden. The fixture registers the player and the
 * camera rig with the hub, since those are what the sky returns to, and runs one frame with the
 * cut-scene object inactive. The tests then toggle that object and read the sky at once, without
 * another frame.
 */
#include "game/GameTestWorld.h"

#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/events/SkySetPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace sky_set_player_test {

// The hub's player and game camera rig, a sky, and a cut-scene camera
// object carrying the component, inactive until a test shows it.
class SkySetPlayerTest : public ::testing::Test {
protected:
    SkySetPlayerTest() {
        auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
        player = &tw->createObject("Player");
        hub.CurrentPlayer = *player;
        engine::SceneObject& rig = tw->createObject("CameraRig");
        engine::Transform* parent = &rig.transform();
        // Nests the parts inside one another: parent moves on to the new object in each pass, so
        // the camera lands on the innermost one, four levels below the rig.
        for (const char* part : {"Pivot", "SpringArm", "CollisionSocket", "Main Camera"})
            parent = &tw->createObject(part, parent).transform();
        gameCamera = &parent->object().addComponent<engine::Camera>();
        hub.MainCameraGame = rig;
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        cutScene = &tw->createObject("CutSceneCamera");
        // Hidden before the component is added, so the first activation happens in a test and not
        // here.
        cutScene->setActive(false);
        cutSceneCamera = &cutScene->addComponent<engine::Camera>();
        cutScene->addComponent<game::SkySetPlayer>().cameraSet = *cutScene;
        tw.step();
    }

    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
    engine::Camera* gameCamera = nullptr;
    engine::SkySystem* sky = nullptr;
    engine::SceneObject* cutScene = nullptr;
    engine::Camera* cutSceneCamera = nullptr;
};

TEST_F(SkySetPlayerTest, whileShownTheSkyFollowsItsObjectAndThenGoesBackToThePlayer) {
    cutScene->setActive(true);
    EXPECT_EQ(sky->followed().get(), cutScene);
    EXPECT_EQ(sky->camera(), cutSceneCamera);
    cutScene->setActive(false);
    EXPECT_EQ(sky->followed().get(), player);
    EXPECT_EQ(sky->camera(), gameCamera);
}

TEST_F(SkySetPlayerTest, withoutACameraSetTheSkyKeepsItsCamera) {
    // Gives the sky a known camera first, so the last check can tell a camera that was kept from
    // one that was cleared.
    sky->setCamera(*gameCamera);
    cutScene->getComponent<game::SkySetPlayer>()->cameraSet = nullptr;
    cutScene->setActive(true);
    EXPECT_EQ(sky->followed().get(), cutScene);
    EXPECT_EQ(sky->camera(), gameCamera);
}

TEST_F(SkySetPlayerTest, withoutASkyNothingHappens) {
    // The sky is only deactivated, not destroyed, so the pointer can still be asked what it
    // follows at the end.
    sky->object().setActive(false);
    EXPECT_NO_THROW(cutScene->setActive(true));
    EXPECT_NO_THROW(cutScene->setActive(false));
    EXPECT_FALSE(sky->followed());
}

} // namespace sky_set_player_test
} // namespace veradell::test
