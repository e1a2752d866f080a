/*
 * Asks the static Physics queries, rays, sphere casts and overlaps, about small scenes of boxes
 * and balls, and checks what they find, in which order and at what distance. The colliders are
 * found without a step after creating them, while the bounds test shows that a collider resized
 * later keeps its old bounds until the next step. Layer masks and trigger flags decide which
 * colliders a query may report.
 */
#include "PhysicsFixture.h"

#include "engine/assets/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace veradell::test {

using namespace engine;

namespace {

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, raycastKeepsToTheMaskAndPassesTriggersUnlessAsked) {
    BoxCollider& far = box("Far", {0.0f, 0.0f, 6.0f}, Vec3::one());
    BoxCollider& water = box("Pool", {0.0f, 0.0f, 4.0f}, Vec3::one());
    water.object().setLayer(Layers::kWater);
    BoxCollider& zone = box("Zone", {0.0f, 0.0f, 2.0f}, Vec3::one());
    zone.isTrigger = true;

    struct Case {
        std::uint32_t mask;
        bool triggers;
        Collider* expected;
        float distance;
    };
    // The boxes are 1 m wide, so their near faces lie half a metre before their centres: 1.5, 3.5
    // and 5.5.
    const Case cases[] = {
        {Layers::kAllLayers, false, &water, 3.5f},        {Layers::kAllLayers, true, &zone, 1.5f},
        {~Layers::layerMask("Water"), false, &far, 5.5f}, {Layers::layerMask("Water"), true, &water, 3.5f},
        {Layers::layerMask("UI"), true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction is 2 long on purpose: distances must still come out in metres, 3.5 for the
        // pool and not 1.75.
        const bool found = Physics::raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.object(), &c.expected->object());
    }
    RaycastHit hit;
    // The nearest solid face is at 3.5, out of reach of a 3 m ray. The zone at 1.5 is within
    // reach, but as a trigger it does not count when the last argument is left out.
    EXPECT_FALSE(Physics::raycast({0.0f, 0.0f, 0.0f}, Vec3::forward(), 3.0f, Layers::kAllLayers, hit));
}

TEST_F(PhysicsQueryTest, raycastAllListsEachColliderOnceNearestFirst) {
    ground();
    auto mesh = std::make_shared<Mesh>(*Mesh::primitive("box"));
    SceneObject& roof = world.createObject("Roof");
    roof.transform().setPosition({0.0f, 6.0f, 0.0f});
    roof.addComponent<MeshCollider>().mesh = mesh; // a closed mesh: the ray crosses it twice
    box("Table", {0.0f, 1.0f, 0.0f}, {1.0f, 0.2f, 1.0f});
    box("Ignored", {0.0f, 3.0f, 0.0f}, Vec3::one()).object().setLayer(Layers::kIgnoreRaycast);

    // No mask is given, and the box on the Ignore Raycast layer, right in the ray's way, must then
    // be missing from the list.
    auto hits = Physics::raycastAll({0.0f, 10.0f, 0.0f}, Vec3::down());
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.object()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Roof", "Table", "Ground"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].point.y, 6.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.y, 1.1f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, sphereCastReportsHowFarTheSphereTravelled) {
    box("Wall", {0.0f, 0.0f, -1.5f}, {4.0f, 4.0f, 1.0f}); // face one unit behind the origin
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0.0f, 0.0f, 0.0f}, 0.25f, Vec3::back(), hit, 5.0f));
    // The distance is that of the sphere's centre, which stops a radius short of the face: 1 -
    // 0.25 = 0.75. That is why a cast of 0.7 finds nothing although the wall is there.
    EXPECT_NEAR(hit.distance, 0.75f, 0.005f);
    EXPECT_NEAR(hit.point.z, -1.0f, 0.01f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::sphereCast({0.0f, 0.0f, 0.0f}, 0.25f, Vec3::back(), hit, 0.7f));
    EXPECT_FALSE(Physics::sphereCast({0.0f, 0.0f, 0.0f}, 0.25f, Vec3::back(), hit, 5.0f, Layers::layerMask("Water")));
}

TEST_F(PhysicsQueryTest, overlapSphereListsNearestObjectsFirstThenByCreation) {
    // Creates a ball and returns its collider. The order of the calls matters, because it settles
    // ties in the result.
    auto ball = [&](const std::string& name, Vec3 at, int layer = Layers::kDefault) -> Collider& {
        SceneObject& object = world.createObject(name);
        object.transform().setPosition(at);
        object.setLayer(layer);
        return object.addComponent<SphereCollider>();
    };
    Collider& far = ball("Far", {0.0f, 0.0f, 2.5f});
    Collider& first = ball("First", {1.0f, 0.0f, 0.0f});
    Collider& second = ball("Second", {-1.0f, 0.0f, 0.0f});
    ball("Water", {0.0f, 1.0f, 0.0f}, Layers::kWater);
    ball("Outside", {0.0f, 0.0f, -5.0f});
    Collider& zone = ball("Zone", {0.0f, -1.5f, 0.0f});
    zone.isTrigger = true;

    const std::uint32_t dry = ~Layers::layerMask("Water");
    // Far was created first yet comes last, so distance goes before creation. First and Second are
    // both 1 m away, and there the order of creation decides.
    EXPECT_EQ(Physics::overlapSphere(Vec3::zero(), 2.5f, dry), (std::vector<Collider*>{&first, &second, &zone, &far}));
    EXPECT_EQ(Physics::overlapSphere(Vec3::zero(), 2.5f, dry, false), (std::vector<Collider*>{&first, &second, &far}));
}

TEST_F(PhysicsQueryTest, boundsFollowTheShapeScaleAndCentre) {
    BoxCollider& crate = box("Crate", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 1.0f});
    crate.center = {0.0f, 0.5f, 0.0f};
    crate.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    step();
    const Bounds b = crate.bounds();
    // The centre is the object's position plus the collider's own offset, 2 + 0.5 = 2.5 in y. The
    // extents are half sizes after scaling: 1 x 2 / 2 = 1 along x.
    EXPECT_NEAR(Vec3::distance(b.center, {1.0f, 2.5f, 3.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vec3::distance(b.extents, {1.0f, 1.0f, 0.5f}), 0.0f, 1e-4f);

    crate.size = {2.0f, 2.0f, 2.0f};
    EXPECT_NEAR(crate.bounds().extents.x, 1.0f, 1e-4f); // until the next step
    step();
    // After the step the new size counts, with the scale still applied: 2 x 2 / 2 = 2 along x.
    EXPECT_NEAR(Vec3::distance(crate.bounds().extents, {2.0f, 1.0f, 1.0f}), 0.0f, 1e-4f);
}

} // namespace
} // namespace veradell::test
