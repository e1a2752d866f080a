/*
 * Moves a person in front of a camera, behind it and back, and checks how the visibility component
 * on the body mesh switches the animation and the hair springs. A live NPC is stilled out of view
 * and set going on its return, while one that is down is left as it was both times. The log lines
 * with the NPC's number prove that each change of view was noticed.
 */
#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/kits/SpringBones.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/npc/NPCVisibility.h"
#include "game/npc/NPCcontroller.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

// Whether the log holds `message` written at debug level.
bool loggedAtDebug(GameTestWorld& tw, std::string_view message) {
    // The first entry with this text decides: if it has another level the result is false, even
    // when a debug one follows.
    for (const LogEntry& entry : tw.log().entries())
        if (entry.message == message) return entry.level == LogLevel::Debug;
    return false;
}

TEST(NPCVisibilityTest, anNpcOutOfViewStopsAnimatingAndSwingingItsHairUnlessItIsDown) {
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "alive" : "down");
        GameTestWorld tw;
        tw->createObject("Eye").addComponent<Camera>();
        SceneObject& person = tw->createObject("Person");
        person.transform().setPosition({0.0f, 0.0f, 10.0f});
        auto& animation = person.addComponent<AnimationController>();
        auto& npc = person.addComponent<game::NPCcontroller>();
        npc.idNPC = 4;
        npc.isLive = alive;
        SceneObject& swinging = tw->createObject("Hair", &person.transform());
        auto& hair = swinging.addComponent<SpringBones>();
        SceneObject& stillHair = tw->createObject("WornHair", &person.transform());
        auto& switchedOff = stillHair.addComponent<SpringBones>();
        switchedOff.setEnabled(false); // a worn catalogue hair's chain never swings
        SceneObject& body = tw->createObject("Body", &person.transform());
        body.addComponent<MeshRenderer>().mesh = Mesh::primitive("box");
        body.addComponent<game::NPCVisibility>().controller = npc;
        tw.step(2);
        EXPECT_TRUE(loggedAtDebug(tw, "Se ve el npc 4"));

        person.transform().setPosition({0.0f, 0.0f, -10.0f});
        tw.step(2);
        EXPECT_TRUE(loggedAtDebug(tw, "No se ve el npc 4"));
        // For the NPC that is down both stay on, so leaving the view changed nothing for it.
        EXPECT_EQ(animation.enabled(), !alive);
        EXPECT_EQ(hair.enabled(), !alive);

        // Switched off by hand in both runs: the return has to switch it on for a live NPC, and
        // for one that is down it must stay off.
        animation.setEnabled(false);
        person.transform().setPosition({0.0f, 0.0f, 10.0f});
        tw.step(2);
        EXPECT_EQ(animation.enabled(), alive);
        EXPECT_TRUE(hair.enabled());
        // Hair that was already off before the person left the view must not be woken by the
        // return.
        EXPECT_FALSE(switchedOff.enabled());
    }
}

} // namespace
} // namespace veradell::test
