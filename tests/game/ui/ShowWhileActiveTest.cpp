/*
 * Switches a leader off and on, then its parent, and at last destroys it, checking after each
 * change that the props follow.
 */
#include "game/GameTestWorld.h"

#include "game/ui/ShowWhileActive.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

TEST(ShowWhileActive, thePropsComeAndGoWithTheirLeaderWhoeverSwitchesIt) {
    GameTestWorld tw;
    engine::SceneObject& room = tw->createObject("Room");
    engine::SceneObject& camera = tw->createObject("Camera", &room.transform());
    engine::SceneObject& props = tw->createObject("Props");
    auto& staging = tw->createObject("Staging").addComponent<game::ShowWhileActive>();
    staging.leader = camera;
    staging.shown = props;
    tw.step();
    EXPECT_TRUE(props.activeSelf());

    camera.setActive(false);
    tw.step();
    EXPECT_FALSE(props.activeSelf()) << "the leader switched off";
    camera.setActive(true);
    // The camera's own flag is on again here, so the props can go only if the leader's whole
    // hierarchy is looked at.
    room.setActive(false);
    tw.step();
    EXPECT_FALSE(props.activeSelf()) << "the leader's parent switched off";
    room.setActive(true);
    tw.step();
    EXPECT_TRUE(props.activeSelf());

    tw->destroy(camera);
    // The props must hide even though there is no leader left to ask.
    tw.step(2);
    EXPECT_FALSE(props.activeSelf()) << "the leader gone";
}

} // namespace
} // namespace veradell::test
