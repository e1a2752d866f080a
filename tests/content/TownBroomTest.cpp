/*
 * Mounts and flies the town's broom with simulated keys, and checks that the dance room mirror
 * draws the player. The fixture starts the town in play and keeps the player and the broom. Tests
 * put the player somewhere with standAt, press keys through the input system and step frames so
 * that the game reacts. Riding is recognised by the player being parented to the broom.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/fx/MirrorReflection.h"
#include "game/fx/VignetteFX.h"
#include "game/vehicles/BroomControllerStable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Vec3;

// The town in play, its player standing just south of the parked broom.
class TownBroomTest : public ::testing::Test {
protected:
    TownBroomTest() : data("broom"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load("VeradellDia");
        tw.step(10);
        player = game::GameState::Instance()->CurrentPlayer.get();
        broom = tw->findPath("/Broom");
    }

    // Moves the physics capsule rather than the transform, places it slightly above the given
    // point and gives it three frames to settle.
    void standAt(Vec3 feet) {
        player->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        tw.step(3);
    }

    // The key is down for one frame and up for the next, so two taps in a row count as two
    // separate presses.
    void tap(Key key) {
        input().pressKey(key);
        tw.step();
        input().releaseKey(key);
        tw.step();
    }

    engine::InputSystem& input() { return tw->system<engine::InputSystem>(); }
    // Read from the rigid body, so the limits are checked against the physics position.
    float height() const { return broom->getComponent<engine::RigidBody>()->position().y; }
    bool riding() const { return player->transform().parent() == &broom->transform(); }
    game::VignetteFX* vignette() { return engine::Camera::main()->getComponent<game::VignetteFX>(); }

    TempFolder data;
    GameTestWorld tw;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* broom = nullptr;
};

TEST_F(TownBroomTest, FMountsTheBroomWhichKeepsToItsBandAndFLetsTheRiderOff) {
    ASSERT_NE(broom, nullptr);
    standAt({-21.5f, 0.0f, 3.4f}); // 2.4 m away: out of reach
    tap(Key::F);
    EXPECT_FALSE(riding());
    standAt({-21.5f, 0.0f, -0.6f});
    tap(Key::F);
    ASSERT_TRUE(riding());
    // Walking is switched off for the ride; otherwise the same keys would drive the character too.
    // Getting off must switch it on again.
    EXPECT_FALSE(player->getComponent<game::Character>()->enabled());
    ASSERT_NE(vignette(), nullptr);
    EXPECT_TRUE(vignette()->enabled()) << "riding darkens the view's rim";

    // Starting values beyond any real height, so the first frame flown replaces both.
    float lowest = 1e9f, highest = -1e9f;
    const auto fly = [&](float seconds) {
        // Frames of 1/60 s: fly(12.0f) is 720 steps. The height is sampled at each one, so even a
        // single frame outside the band is caught.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            tw.step();
            lowest = std::min(lowest, height());
            highest = std::max(highest, height());
        }
    };
    input().pressKey(Key::Space);
    input().pressKey(Key::W);
    fly(12.0f);
    input().releaseKey(Key::Space);
    input().releaseKey(Key::W);
    EXPECT_GT(highest, 49.9f) << "it climbs to the top of its band";
    input().pressKey(Key::LeftCtrl);
    fly(10.0f);
    input().releaseKey(Key::LeftCtrl);
    EXPECT_LT(lowest, 1.01f) << "and dives to the bottom";
    // The band runs from 1 to 50. The two checks with a margin show that both ends were reached,
    // and these two that neither was passed.
    EXPECT_LE(highest, 50.0f);
    EXPECT_GE(lowest, 1.0f);
    const Vec3 at = broom->transform().position();
    // The larger of the two distances is taken because the limit applies to each axis separately:
    // x = 70, z = 70 passes although it is 99 m from the centre.
    EXPECT_LE(std::max(std::fabs(at.x), std::fabs(at.z)), 74.0f) << "inside the town wall";

    tap(Key::F);
    EXPECT_FALSE(riding());
    EXPECT_TRUE(player->getComponent<game::Character>()->enabled());
    EXPECT_FALSE(vignette()->enabled());
}

TEST_F(TownBroomTest, theDanceRoomMirrorReflectsForTheGameCamera) {
    standAt({-27.0f, 0.0f, 5.5f});
    tw.stepSeconds(1.5f); // the camera catches up
    auto* mirror = tw->findPath("/DanceMirror")->getComponent<game::MirrorReflection>();
    ASSERT_NE(mirror, nullptr);
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    const auto& views = tw->system<engine::RenderSystem>().views();
    // Looks for a view that draws into the mirror's own texture and whose renderers include one
    // below the player. A reference that no longer holds a renderer is skipped.
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [&](const engine::RenderSystem::View& view) {
        return view.target == mirror->m_ReflectionTexture &&
               std::any_of(view.renderers.begin(), view.renderers.end(),
                           [&](const auto& r) { return r && r->object().transform().isChildOf(player->transform()); });
    })) << "the player shows in the reflection";
}

} // namespace
} // namespace veradell::test
