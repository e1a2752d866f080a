/*
 * Checks that a body falling below a set height is put back where it last stood, or at its start
 * if it has not stood anywhere. The fixture first steps the body in the air, so that a start is
 * known, and then lands it elsewhere, so that the two return points differ. No motor is involved:
 * the tests place the body themselves and let one frame run the guard.
 */
#include "game/GameTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/FallGuard.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Vec3;

// A capsule on a ground block, moved by the test alone.
class FallGuardTest : public ::testing::Test {
protected:
    FallGuardTest() : body(tw->createObject("Player")) {
        engine::SceneObject& ground = tw->createObject("Ground");
        // Centred at -0.5 with a height of 1, the block has its top at y = 0 and reaches 5 m to
        // each side.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.transform().setLocalScale({10.0f, 1.0f, 10.0f});
        ground.addComponent<engine::BoxCollider>();
        capsule = &body.addComponent<engine::CharacterCapsule>();
        guard = &body.addComponent<game::FallGuard>();
        guard->killHeight = -20.0f;
        body.transform().setPosition({-3.0f, 1.0f, 2.0f}); // the start, in the air
        tw.step();
        body.transform().setPosition({1.0f, 0.5f, 1.0f});
        capsule->move({0.0f, -1.0f, 0.0f}); // lands on the ground
        tw.step();
    }

    // Drops the body to `height` beside the ground and runs a frame.
    void fallTo(float height) {
        body.transform().setPosition({30.0f, height + 0.001f, 0.0f});
        // The last millimetre is travelled with move(), so the capsule's ground result belongs to
        // this spot beside the block and not to the earlier landing.
        capsule->move({0.0f, -0.001f, 0.0f});
        tw.step();
    }

    // Members are initialized in declaration order, so the world must stay above the body
    // reference that is created from it.
    GameTestWorld tw;
    engine::SceneObject& body;
    engine::CharacterCapsule* capsule = nullptr;
    game::FallGuard* guard = nullptr;
};

TEST_F(FallGuardTest, belowTheKillHeightTheBodyGoesBackToTheLastGroundItStoodOn) {
    ASSERT_TRUE(capsule->isGrounded());
    const Vec3 stood = body.transform().position();
    EXPECT_EQ(guard->lastSafePosition, stood);

    fallTo(-19.99f); // just above
    EXPECT_NEAR(body.transform().position().y, -19.99f, 1e-4f);
    EXPECT_EQ(guard->lastSafePosition, stood);
    EXPECT_FALSE(tw.log().contains("fell out of the world"));

    fallTo(-20.01f); // just below
    EXPECT_EQ(body.transform().position(), stood);
    EXPECT_TRUE(tw.log().contains("Player fell out of the world and is put back where it last stood"));
}

TEST_F(FallGuardTest, withoutGroundYetTheStartIsWhereItGoesBack) {
    // This object has no capsule, so it has no ground contact to record and the guard must fall
    // back on the start.
    engine::SceneObject& other = tw->createObject("Other");
    other.transform().setPosition({4.0f, 30.0f, 4.0f});
    other.addComponent<game::FallGuard>().killHeight = 0.0f;
    tw.step();
    other.transform().setPosition({4.0f, -1.0f, 4.0f});
    tw.step();
    EXPECT_EQ(other.transform().position(), Vec3(4.0f, 30.0f, 4.0f));
}

} // namespace
} // namespace veradell::test
