#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

TEST(TownSky, theTownsSkyDrivesItsSunFollowsThePlayerAndRendersForTheGameCamera) {
    TempFolder data("town-sky");
    GameTestWorld tw(GameTestWorld::settingsWith(data.path()));
    content::registerScenes(tw.world());
    tw->scenes().load("VeradellDia");
    tw.step(10);

    engine::SkySystem* sky = engine::SkySystem::find(tw.world());
    ASSERT_NE(sky, nullptr);
    engine::SceneObject* player = tw->find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(sky->followed().get(), player);
    ASSERT_NE(sky->camera(), nullptr);
    EXPECT_EQ(sky->camera()->object().name(), "Main Camera");
    EXPECT_TRUE(sky->timeProgress);

    // The town's one sun, now under the sky, shining down from where the sky puts it.
    engine::Light* sun = sky->sunLight().get();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->object().path(), "/Sky/Directional Light");
    EXPECT_EQ(sun->shadows, engine::LightShadows::Soft);
    EXPECT_EQ(tw->findComponents<engine::Light>().size(), 1u);
    EXPECT_LT(sun->transform().forward().y, -0.7f);
    EXPECT_GT(sky->sunElevationDegrees(), 45.0f);
    EXPECT_LT(sky->sunElevationDegrees(), 55.0f);
}

} // namespace veradell::test
