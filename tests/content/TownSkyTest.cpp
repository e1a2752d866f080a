#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

TEST(TownSky, theTownsSkyDrivesItsSunFollowsThePlayerAndRendersForTheGameCamera) {
    TempFolder data("town-sky");
    // The calendar gives the sky the day's date: the first of March, as the town's sky starts.
    engine::WorldSettings settings = GameTestWorld::settingsWith(data.path());
    settings.date = engine::DateTime{2026, 3, 1, 10, 0, 0};
    GameTestWorld tw(settings);
    content::registerScenes(tw.world());
    content::startInPlay(tw.world());
    tw->scenes().load("VeradellDia");
    tw.step(10);

    engine::SkySystem* sky = engine::SkySystem::find(tw.world());
    ASSERT_NE(sky, nullptr);
    engine::SceneObject* player = game::GameState::Instance()->CurrentPlayer.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(sky->followed().get(), player);
    ASSERT_NE(sky->camera(), nullptr);
    EXPECT_EQ(sky->camera()->object().name(), "Main Camera");
    EXPECT_TRUE(sky->timeProgress);

    // The town's one sun, now under the sky, shining down from where the sky puts it.
    engine::Light* sun = sky->sunLight().get();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->object().path(), "/Sky/Directional Light");
    // The menu's sun-shadow setting starts off.
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    int suns = 0;
    for (const engine::Light* light : tw->findComponents<engine::Light>())
        suns += light->type == engine::LightType::Directional ? 1 : 0;
    EXPECT_EQ(suns, 1);
    EXPECT_LT(sun->transform().forward().y, -0.7f);
    EXPECT_GT(sky->sunElevationDegrees(), 45.0f);
    EXPECT_LT(sky->sunElevationDegrees(), 55.0f);
}

} // namespace veradell::test
