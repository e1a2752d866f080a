/*
 * Loads the crowd scene and checks that each of its sixty people has an animation clip and that
 * the log stays free of warnings.
 */
#include "game/GameTestWorld.h"

#include "content/PeopleCrowd.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

// Sixty people stand in the square, each moving to a clip, with no warning.
TEST(PeopleCrowdTest, sixtyPeopleMoveToTheirClips) {
    GameTestWorld tw;
    content::definePeopleCrowd(tw.world());
    tw->scenes().load(content::kPeopleCrowdScene);
    tw.step(2);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject* person = tw->find("Person" + std::to_string(i));
        ASSERT_NE(person, nullptr);
        auto* controller = person->getComponent<engine::AnimationController>();
        ASSERT_NE(controller, nullptr);
        // Only the first state of each graph is looked at, so the graph must have at least one.
        EXPECT_NE(controller->graph->states().front().clip, nullptr);
    }
    // Levels are compared by order, so Warning and anything above it fails, with its message
    // printed.
    for (const auto& entry : tw.log().entries()) EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.message;
}

} // namespace
} // namespace veradell::test
