/*
 * Checks layer names, masks and collision pairs, first by asking the layer table and then by
 * letting a body fall through a floor and land on it again. The table is reached through static
 * calls and starts afresh with a new world, so changes do not carry over between tests.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Layers.h"

namespace veradell::test {

using namespace engine;

namespace {

using LayersTest = PhysicsFixture;

TEST_F(LayersTest, namesMasksAndTheirDefaults) {
    EXPECT_EQ(Layers::layerToName(0), "Default");
    EXPECT_EQ(Layers::layerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::nameToLayer("Water"), 4);
    EXPECT_EQ(Layers::nameToLayer("UI"), 5);
    EXPECT_EQ(Layers::nameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::nameToLayer(""), -1);
    EXPECT_EQ(Layers::layerToName(40), "");
    // A name that no layer has adds no bit, so the mask is 16 + 32 = 48.
    EXPECT_EQ(Layers::layerMask("Water", "UI", "Nope"), (1u << 4) | (1u << 5));

    Layers::setLayerName(8, "Player");
    Layers::setLayerCollision(8, 0, false);
    EXPECT_EQ(Layers::nameToLayer("Player"), 8);
    EXPECT_FALSE(Layers::layersCollide(0, 8));
    {
        TestWorld fresh; // every world starts as a new run
        EXPECT_EQ(Layers::nameToLayer("Player"), -1);
        EXPECT_TRUE(Layers::layersCollide(0, 8));
    }
}

TEST_F(LayersTest, theCollisionMatrixKeepsLayersApartAndCanJoinThemAgain) {
    BoxCollider& floor = ground();
    floor.object().setLayer(9);
    RigidBody& ghost = bodyBox("Ghost", {0.0f, 2.0f, 0.0f});
    ghost.object().setLayer(8);
    Layers::setLayerCollision(8, 9, false);
    step(40);
    EXPECT_LT(ghost.transform().position().y, -0.5f); // fell through the floor

    ghost.setPosition({0.0f, 2.0f, 0.0f});
    // Without this the body would start again with the speed gained in the fall.
    ghost.setVelocity(Vec3::zero());
    Layers::setLayerCollision(8, 9, true);
    step(100);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace veradell::test
