/*
 * Runs a looping half-second idle state with the behaviour attached and checks that one randomly
 * picked trigger is set after the clip has played through, then cleared on the way to another
 * state. Each pass builds a fresh world from its own seed, so the pick can differ between passes.
 */
#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "game/character/IdleStateBehaviour.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace veradell::test {
namespace {

// An idle state of half a second with the behaviour, left when "Leave" is set.
std::shared_ptr<const engine::AnimatorGraph> idleGraph() {
    engine::AnimatorGraphBuilder graph("Idle");
    graph.triggerParameter("IdleThinking");
    graph.triggerParameter("IdleRejected");
    graph.boolParameter("Leave");
    graph.state("Idle", 0.5f).loop().behaviour<game::IdleStateBehaviour>();
    graph.state("Walk", 1.0f).loop();
    graph.transition("Idle", "Walk").when("Leave", engine::ConditionMode::If);
    graph.transition("Walk", "Idle").when("Leave", engine::ConditionMode::IfNot);
    return graph.build();
}

// Joins the names without a separator, so two triggers set at once give
// "IdleThinkingIdleRejected", which equals neither single name and fails the check.
std::string setIdleTriggers(const engine::AnimationController& animator) {
    std::string set;
    for (const char* name : {"IdleThinking", "IdleRejected"})
        if (animator.getBool(name)) set += name;
    return set;
}

TEST(IdleStateBehaviourTest, firesOneRandomIdleOnceTheClipHasPlayedAndResetsItOnLeaving) {
    std::set<std::string> chosen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::WorldSettings settings = GameTestWorld::settingsWith();
        settings.seed = seed;
        GameTestWorld tw(settings);
        auto& animator = tw->createObject("Model").addComponent<engine::AnimationController>();
        animator.graph = idleGraph();

        tw.stepSeconds(0.4f);
        EXPECT_EQ(setIdleTriggers(animator), "");
        // The clock goes from 0.4 to 0.6 seconds, past the clip's end at 0.5.
        tw.stepSeconds(0.2f);
        const std::string fired = setIdleTriggers(animator);
        EXPECT_TRUE(fired == "IdleThinking" || fired == "IdleRejected") << fired;
        chosen.insert(fired);

        // No transition in this graph uses the idle triggers, so nothing but leaving the state
        // accounts for their being cleared.
        animator.setBool("Leave", true);
        tw.step(2);
        EXPECT_EQ(animator.currentStateName(), "Walk");
        EXPECT_EQ(setIdleTriggers(animator), "");
    }
    EXPECT_EQ(chosen.size(), 2u); // both variations come up
}

} // namespace
} // namespace veradell::test
