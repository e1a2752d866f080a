/*
 * Bakes navigation meshes from real collider components in a live world and finds out by point
 * sampling which colliders counted. Each case adds one object to a plain floor, rebakes, then
 * probes the floor under the object and the height of its top. Together the two probes tell a
 * collider that was left out from one that only blocks and one that can also be walked on.
 */
#include "../math/MathExpect.h"
#include "engine/assets/Mesh.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace veradell::test {

using namespace engine;

namespace {

struct ColliderCase {
    const char* what;
    std::function<void(SceneObject&)> build; // on an object standing at the origin
    bool cutsHole;                           // no floor at the origin
    bool walkableAbove;                      // a walkable surface near y = 2
};

// A floor of a static box collider and, at its centre, one more object made
// by each case; probing the mesh shows what the bake took from it.
TEST(ColliderGeometrySourceTest, staticSolidCollidersShapeTheMeshByLayer) {
    // Centred at y = 1 where the loop puts the object, this box fills y = 0 to 2: it stands on the
    // floor and its top is at the height of the upper probe.
    const auto block = [](SceneObject& o) { o.addComponent<BoxCollider>().size = {2, 2, 2}; };
    const ColliderCase cases[] = {
        {"static box", block, true, true},
        {"static box on the water layer",
         [&](SceneObject& o) {
             block(o);
             o.setLayer(Layers::kWater);
         },
         true, false},
        {"trigger box", [](SceneObject& o) { o.addComponent<BoxCollider>().isTrigger = true; }, false, false},
        {"box with a rigid body",
         [&](SceneObject& o) {
             block(o);
             o.addComponent<RigidBody>();
         },
         false, false},
        {"box below a rigid body",
         [&](SceneObject& o) {
             o.addComponent<RigidBody>();
             // The collider sits on a child without a body of its own, so this case needs the bake
             // to look up the parent chain.
             SceneObject& child = o.world().createObject("Child", &o.transform());
             block(child);
         },
         false, false},
        {"disabled box",
         [&](SceneObject& o) {
             block(o);
             o.getComponent<BoxCollider>()->setEnabled(false);
         },
         false, false},
        {"box on an inactive object",
         [&](SceneObject& o) {
             block(o);
             o.setActive(false);
         },
         false, false},
        {"character capsule", [](SceneObject& o) { o.addComponent<CharacterCapsule>(); }, false, false},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().radius = 1.0f; }, true, false},
        {"mesh platform at head height",
         [](SceneObject& o) {
             o.transform().setLocalScale({4, 1, 4});
             // At 1.8 the platform is within 0.3 of the probe at y = 2. It does not touch the
             // floor, so the hole expected below comes from the lack of headroom.
             o.transform().setPosition({0, 1.8f, 0});
             o.addComponent<MeshCollider>().mesh = Mesh::primitive("grid");
         },
         true, true},
    };
    for (const ColliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps earlier colliders out of the bake.
        TestWorld world;
        NavigationSystem* nav = &world->system<NavigationSystem>();
        SceneObject& ground = world->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {20, 1, 20};
        SceneObject& extra = world->createObject("Extra");
        extra.transform().setPosition({0, 1, 0});
        c.build(extra);

        nav->rebake(world.world());
        ASSERT_TRUE(nav->hasMesh());
        // A control point clear of the extra object: it shows that the floor was baked, so a miss
        // at the origin is the object's doing.
        EXPECT_TRUE(nav->samplePosition({5, 0, 5}, 0.3f));
        // The reach of 0.3 is well inside the box's half width of 1, so floor beside the box
        // cannot answer for the floor beneath it.
        EXPECT_EQ(!nav->samplePosition({0, 0, 0}, 0.3f), c.cutsHole);
        EXPECT_EQ(nav->samplePosition({0, 2, 0}, 0.3f).has_value(), c.walkableAbove);
    }
}

} // namespace
} // namespace veradell::test
