#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/kits/ModelInstance.h"
#include "engine/kits/Models.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Vec3;

// The generated files and the loader agree on space: a body built facing +z
// has its right side on +x, its head up and its feet on the ground.
TEST(GeneratedPeopleTest, aBodyFacingForwardHasItsRightHandOnTheRightAndStandsOnTheGround) {
    for (const std::string file : {"models/girl.glb", "models/boy.glb"}) {
        SCOPED_TRACE(file);
        TestWorld tw;
        engine::SceneObject* body = engine::Models::instantiate(file);
        ASSERT_NE(body, nullptr);
        tw.step();
        engine::Transform* right = nullptr;
        engine::Transform* left = nullptr;
        engine::Transform* head = nullptr;
        engine::Transform* foot = nullptr;
        for (const auto& node : body->getComponent<engine::ModelInstance>()->nodes) {
            if (!node) continue;
            const std::string& name = node->object().name();
            if (name == "RightHand") right = node.get();
            if (name == "LeftHand") left = node.get();
            if (name == "Head") head = node.get();
            if (name == "LeftFoot") foot = node.get();
        }
        ASSERT_TRUE(right && left && head && foot);
        EXPECT_GT(right->position().x, 0.2f);
        EXPECT_LT(left->position().x, -0.2f);
        EXPECT_GT(head->position().y, 1.3f);
        EXPECT_LT(foot->position().y, 0.15f);
    }
}

} // namespace
} // namespace veradell::test
