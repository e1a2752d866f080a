/*
 * Checks that a character steered by a navigation agent walks 12 m to its target and then stands
 * still near it.
 */
#include "game/character/MotorWorld.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "game/animals/CharacterIA.h"

namespace veradell::test {
namespace {

using engine::Vec3;

float flat(Vec3 a, Vec3 b) { return Vec3::distance(Vec3(a.x, 0.0f, a.z), Vec3(b.x, 0.0f, b.z)); }

TEST_F(MotorWorld, aCharacterIAWalksItsCharacterToTheTargetAndStopsThere) {
    game::Character& walker = character("Walker", {-6.0f, 0.0f, 0.0f}, false);
    auto& agent = walker.object().addComponent<engine::NavAgent>();
    agent.stoppingDistance = 1.0f;
    auto& ai = walker.object().addComponent<game::CharacterIA>();
    engine::SceneObject& goal = tw->createObject("Goal");
    goal.transform().setPosition({6.0f, 0.0f, 0.0f});
    ai.SetTarget(&goal.transform());
    // Baked after the world is laid out and before the first step, so the agent has a mesh to plan
    // on.
    tw->system<engine::NavigationSystem>().rebake(tw.world());

    // The limit of 1.5 m is the stopping distance of 1 m plus half a metre of slack.
    const int frames = stepUntil([&] { return flat(walker.transform().position(), {6.0f, 0.0f, 0.0f}) < 1.5f; });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(ai.GetCurrentTarget(), &goal.transform());
    // The agent must leave turning to the character.
    EXPECT_FALSE(agent.updateRotation);
    // Three seconds let it brake and settle, so the next second measures standing and not the end
    // of the walk.
    tw.stepSeconds(3.0f);
    const Vec3 there = walker.transform().position();
    tw.stepSeconds(1.0f);
    EXPECT_LT(flat(walker.transform().position(), there), 0.05f) << "it stands";
    EXPECT_LT(flat(there, {6.0f, 0.0f, 0.0f}), 1.5f);
}

} // namespace
} // namespace veradell::test
