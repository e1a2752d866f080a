#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/npc/NPCVisibility.h"
#include "game/npc/NPCcontroller.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

// Whether the log holds `message` written at debug level.
bool loggedAtDebug(GameTestWorld& tw, std::string_view message) {
    for (const LogEntry& entry : tw.log().entries())
        if (entry.message == message) return entry.level == LogLevel::Debug;
    return false;
}

TEST(NPCVisibilityTest, anNpcOutOfViewStopsAnimatingUnlessItIsDown) {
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
        SceneObject& body = tw->createObject("Body", &person.transform());
        body.addComponent<MeshRenderer>().mesh = Mesh::primitive("box");
        body.addComponent<game::NPCVisibility>().controller = npc;
        tw.step(2);
        EXPECT_TRUE(loggedAtDebug(tw, "Se ve el npc 4"));

        person.transform().setPosition({0.0f, 0.0f, -10.0f});
        tw.step(2);
        EXPECT_TRUE(loggedAtDebug(tw, "No se ve el npc 4"));
        EXPECT_EQ(animation.enabled(), !alive);

        animation.setEnabled(false);
        person.transform().setPosition({0.0f, 0.0f, 10.0f});
        tw.step(2);
        EXPECT_EQ(animation.enabled(), alive);
    }
}

} // namespace
} // namespace veradell::test
