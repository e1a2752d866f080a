#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Vec3;

// The town, its player walking from 10 m inside each side of the wall
// towards it; the wall's inner face is 76 m from the centre.
class TownBoundaryTest : public ::testing::Test {
protected:
    TownBoundaryTest() : data("town"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load("VeradellDia");
        tw.step(10);
        player = game::GameState::Instance()->CurrentPlayer.get();
    }

    TempFolder data;
    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
};

TEST_F(TownBoundaryTest, theWallStopsAPlayerWalkingOutOfTownOnEverySide) {
    ASSERT_NE(player, nullptr);
    const struct {
        Key key;
        Vec3 start;
        Vec3 outward;
    } sides[] = {
        {Key::W, {0.0f, 0.1f, 66.0f}, {0.0f, 0.0f, 1.0f}},
        {Key::S, {0.0f, 0.1f, -66.0f}, {0.0f, 0.0f, -1.0f}},
        {Key::D, {66.0f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {Key::A, {-66.0f, 0.1f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    auto& input = tw->system<engine::InputSystem>();
    for (const auto& side : sides) {
        SCOPED_TRACE(engine::keyName(side.key));
        player->transform().setPosition(side.start);
        tw.step(30);
        input.pressKey(side.key);
        tw.stepSeconds(6.0f);
        input.releaseKey(side.key);
        tw.step(30);
        const Vec3 feet = player->transform().position();
        const float reached = Vec3::dot(feet, side.outward);
        EXPECT_GT(reached, 74.0f);  // it walked all the way
        EXPECT_LT(reached, 75.75f); // and stopped at the wall
        EXPECT_GT(feet.y, -0.5f);
    }
}

} // namespace
} // namespace veradell::test
