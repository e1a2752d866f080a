#pragma once

#include "../math/MathExpect.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavigationSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace veradell::test {

using namespace engine;

// Static boxes handed straight to the navigation system.
struct NavBox {
    Vec3 center;
    Vec3 size;
    bool walkable = true;
    Quat rotation;
};

class BoxGeometrySource : public NavGeometrySource {
public:
    explicit BoxGeometrySource(const std::vector<NavBox>& boxes) : m_boxes(boxes) {}
    void collect(const World&, std::uint32_t, NavGeometry& out) const override {
        for (const NavBox& box : m_boxes)
            out.addBox(Mat4::trs(box.center, box.rotation, Vec3::one()), Vec3::zero(), box.size, box.walkable);
    }

private:
    const std::vector<NavBox>& m_boxes;
};

// A world with the navigation system fed from `boxes`, helpers to lay floors
// (by their top) and blocks standing on them, and to place agents.
class NavFixture : public ::testing::Test {
protected:
    NavFixture() : nav(navigation(world.world())) { nav.setGeometrySource(std::make_unique<BoxGeometrySource>(boxes)); }

    static NavigationSystem& navigation(World& w) { return w.system<NavigationSystem>(); }

    // A floor whose top is at y = top, spanning x0..x1 and z0..z1.
    void floor(float x0, float x1, float z0, float z1, float top = 0.0f) {
        boxes.push_back(
            {{(x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, 1.0f, z1 - z0}, true, Quat::identity()});
    }
    // An upright block standing on y = 0.
    void block(float x0, float x1, float z0, float z1, float height = 2.0f, bool walkable = true) {
        boxes.push_back({{(x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f},
                         {x1 - x0, height, z1 - z0},
                         walkable,
                         Quat::identity()});
    }
    void bake() { nav.rebake(world.world()); }

    NavAgent& agent(Vec3 position, const char* name = "Walker") {
        SceneObject& object = world->createObject(name);
        object.transform().setPosition(position);
        return object.addComponent<NavAgent>();
    }

    // Physics steps of 0.02 s, one frame each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) world->frame(world->time().fixedDelta);
    }

    static float flatDistance(Vec3 a, Vec3 b) { return Vec3::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

    TestWorld world;
    std::vector<NavBox> boxes;
    NavigationSystem& nav;
};

} // namespace veradell::test
