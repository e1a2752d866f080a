/*
 * Rigid body behaviour is checked by building small scenes in the fixture's world, advancing them
 * with step() and comparing transforms, velocities and logged contacts with values worked out by
 * hand. Forces, velocities and moved transforms are set between steps, and their effect is read
 * after the next one. Tests of free motion place the body at a height of 50 with gravity off, so
 * the ground and weight play no part. Where contacts or joints are involved, the tolerances leave
 * room for solver error.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace veradell::test {

using namespace engine;

namespace {

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, aDroppedBoxLandsOnTheGroundAndBothSidesHearOfIt) {
    BoxCollider& floor = ground();
    auto& floorLog = floor.object().addComponent<EventLog>();
    RigidBody& body = bodyBox("Crate", {0.0f, 3.0f, 0.0f});
    auto& crateLog = body.object().addComponent<EventLog>();

    // A step is 0.02 s, so this is 3 s. The 2.5 m fall takes about 0.7 s and the rest is time to
    // settle.
    step(150);

    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.velocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(Quat::angle(body.transform().rotation(), Quat::identity()), 0.0f, 1.0f);

    ASSERT_EQ(crateLog.folded(), std::vector<std::string>{"hit Ground"});
    ASSERT_EQ(floorLog.folded(), std::vector<std::string>{"hit Crate"});
    // It fell 2.5 m: it met the floor at about sqrt(2 g h) = 7 m/s.
    const Contact& onCrate = crateLog.contacts.front();
    EXPECT_NEAR(onCrate.relativeVelocity.y, 7.0f, 0.3f);
    EXPECT_GT(onCrate.normal.y, 0.99f);
    EXPECT_EQ(onCrate.otherRoot, &floor.object());
    // Each side gets the contact from its own point of view, so the floor sees the speed and the
    // normal with opposite signs.
    EXPECT_LT(floorLog.contacts.front().relativeVelocity.y, -6.7f);
    EXPECT_LT(floorLog.contacts.front().normal.y, -0.99f);

    // Taking the floor away wakes the crate resting on it.
    step(100);
    ASSERT_TRUE(body.isSleeping());
    floor.object().setActive(false);
    // Half a second of free fall is about 1.2 m, which takes the centre from 0.5 to well below
    // zero, but only if the crate woke up.
    step(25);
    EXPECT_LT(body.transform().position().y, 0.0f);
}

TEST_F(RigidBodyTest, aKinematicBodyMovedByCodePushesADynamicOne) {
    ground();
    RigidBody& crate = bodyBox("Crate", {0.0f, 0.5f, 0.0f});
    // The underside is at 0.6 - 0.5 = 0.1, so the pusher clears the ground and touches nothing but
    // the crate.
    RigidBody& pusher = bodyBox("Pusher", {-2.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 2.0f}, true);
    step(10);
    for (int i = 0; i < 60; ++i) {
        pusher.transform().translate({0.05f, 0.0f, 0.0f});
        step();
    }
    EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.6f); // only game code moves it
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    // The pusher travels 60 x 0.05 = 3 m and ends at x = 1 with its front face at 1.5. The crate's
    // centre is half a metre further, at about 2.0.
    EXPECT_GT(crate.transform().position().x, 1.9f);
    EXPECT_NEAR(crate.transform().position().z, 0.0f, 0.2f);
}

TEST_F(RigidBodyTest, forceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // speed after one step for 10 units on a 2 kg body
    };
    // With a step of 0.02 s the expected speeds are 0.1, 0.2, 5 and 10: the mass divides the first
    // and third, the step length scales the first two.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        RigidBody& body = bodyBox("Puck", {0.0f, 50.0f, 0.0f});
        body.mass = 2.0f;
        body.useGravity = false;
        step();
        body.addForce({10.0f, 0.0f, 0.0f}, c.mode);
        step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-3f) << "forces last one step only";
        world.destroy(body.object());
        // A destroyed object stays until the end of the frame, so this step clears it away before
        // the next case puts a puck in the same place.
        step();
    }
}

TEST_F(RigidBodyTest, aBodyWhoseTransformGameCodeSetsCarriesOnFromThere) {
    RigidBody& body = bodyBox("Puck", {0.0f, 50.0f, 0.0f});
    body.useGravity = false;
    body.setVelocity({1.0f, 0.0f, 0.0f});
    step();
    EXPECT_NEAR(body.transform().position().x, 0.02f, 1e-5f);

    // Moving the transform must not reset the velocity: the next step adds 1 m/s x 0.02 s to the
    // new place and gives 10.02.
    body.transform().setPosition({10.0f, 50.0f, 0.0f});
    step();
    EXPECT_NEAR(body.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);

    // Unlike a velocity, this shows in the transform at once, before any step.
    body.setPosition({-5.0f, 50.0f, 0.0f});
    EXPECT_FLOAT_EQ(body.transform().position().x, -5.0f);
    step();
    EXPECT_NEAR(body.transform().position().x, -4.98f, 1e-4f);
}

TEST_F(RigidBodyTest, collidersOnChildObjectsFormOneBodyAndAnswerQueriesByThemselves) {
    ground();
    SceneObject& root = world.createObject("Barbell");
    root.transform().setPosition({0.0f, 2.0f, 0.0f});
    auto& body = root.addComponent<RigidBody>();
    BoxCollider* ends[2];
    for (int i = 0; i < 2; ++i) {
        // The ends have colliders but no bodies of their own, so they attach to the body on the
        // root.
        SceneObject& end = world.createObject(i == 0 ? "Left" : "Right", &root.transform());
        end.transform().setLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
        ends[i] = &end.addComponent<BoxCollider>();
    }

    step(100);

    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ends[1]->transform().position().x, 1.0f, 0.02f);
    EXPECT_EQ(ends[0]->attachedRigidBody(), &body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1.0f, 5.0f, 0.0f}, Vec3::down(), 10.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider, ends[1]);
    EXPECT_EQ(hit.rigidBody(), &body);
    // The ray starts at 5 and the resting end's top is at 0.5 + 0.5 = 1, hence 4.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    ASSERT_TRUE(Physics::raycast({-1.0f, 5.0f, 0.0f}, Vec3::down(), 10.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider, ends[0]);
}

TEST_F(RigidBodyTest, aJointHoldsALimbToItsParentWhileBothTakePart) {
    RigidBody& parent = bodyBox("Torso", {0.0f, 5.0f, 0.0f}, Vec3::one(), true);
    RigidBody& limb = bodyBox("Arm", {0.0f, 4.0f, 0.0f});
    auto& joint = limb.object().addComponent<CharacterJoint>();
    joint.connectedBody = &parent;
    // In the limb's own space this is its top face, at 4 + 0.5 = 4.5 in the world, which is also
    // the underside of the torso. The torso is kinematic, so the point must stay there while the
    // limb swings.
    joint.anchor = {0.0f, 0.5f, 0.0f};
    joint.axis = {0.0f, 1.0f, 0.0f};
    joint.swingAxis = {1.0f, 0.0f, 0.0f};
    limb.setVelocity({3.0f, 0.0f, 0.0f});

    step(100);

    EXPECT_TRUE(joint.isConnected());
    const Vec3 anchor = limb.transform().transformPoint(joint.anchor);
    EXPECT_NEAR(Vec3::distance(anchor, {0.0f, 4.5f, 0.0f}), 0.0f, 0.05f);
    // Swings stop at 40 degrees.
    EXPECT_LT(Vec3::angle(limb.transform().up(), Vec3::up()), 45.0f);

    const float height = limb.transform().position().y;
    parent.object().setActive(false);
    EXPECT_FALSE(joint.isConnected());
    step(25);
    // Free fall over 25 steps is about 1.2 m. Asking for 0.8 leaves room for speed left over from
    // the swing.
    EXPECT_LT(limb.transform().position().y, height - 0.8f);
}

} // namespace
} // namespace veradell::test
