/*
 * Checks how a trigger latch sets, keeps and clears its flag and its record of the player in each
 * of the four trigger modes. Each test builds a LatchScene with a tagged capsule outside a trigger
 * box, then moves the capsule in and out, so the contacts come from physics steps rather than
 * direct calls. The flag and the recorded object are read between moves, because the result of an
 * exit depends on the state the earlier contacts left behind.
 */
#include "game/GameTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/events/EventCollider.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Vec3;
using game::EventCollider;
using Mode = EventCollider::ModeTrigger;

const Vec3 kInside{0.0f, 0.0f, 0.0f};
const Vec3 kOutside{10.0f, 0.0f, 0.0f};

// A 2 m trigger box at the origin with a latch, and a capsule tagged as asked
// standing far from it.
struct LatchScene {
    explicit LatchScene(Mode mode, const char* tag = "Player") {
        engine::SceneObject& box = tw->createObject("Trigger");
        // With its centre at y = 1 and a height of 2, the box reaches from the ground to y = 2 and
        // one metre to each side, so feet at the origin are inside it and x = 10 is well clear.
        box.transform().setPosition({0.0f, 1.0f, 0.0f});
        auto& collider = box.addComponent<engine::BoxCollider>();
        collider.isTrigger = true;
        collider.size = {2.0f, 2.0f, 2.0f};
        latch = &box.addComponent<EventCollider>();
        latch->mode = mode;
        walker = &tw->createObject("Walker");
        walker->setTag(tag);
        auto& capsule = walker->addComponent<engine::CharacterCapsule>();
        capsule.radius = 0.3f;
        capsule.teleport(kOutside);
        tw.step(2);
    }

    // The steps after the teleport let the physics report the contact before the caller reads the
    // latch.
    void standAt(Vec3 feet) {
        walker->getComponent<engine::CharacterCapsule>()->teleport(feet);
        tw.step(2);
    }

    bool recordsWalker() const { return latch->playerEnter.get() == walker; }

    GameTestWorld tw;
    EventCollider* latch = nullptr;
    engine::SceneObject* walker = nullptr;
};

TEST(EventCollider, eachModeLatchesTheContactsItReactsTo) {
    struct Case {
        Mode mode;
        bool flagInside, recordedInside; // while the player stands inside
        bool flagAfter, recordedAfter;   // once the player has left
    };
    // Stay raises the flag without recording who is there. Enter and Stay both ignore the exit, so
    // whatever they set outlives the visit.
    const Case cases[] = {
        // The stay contact sets the flag again each step, so the exit finds it
        // set: the flag drops but the player stays recorded.
        {Mode::EnterStayExit, true, true, false, true},
        {Mode::Enter, true, true, true, true},
        {Mode::Stay, true, false, true, false},
        {Mode::Exit, false, false, false, false},
    };
    for (const Case& c : cases) {
        LatchScene scene(c.mode);
        scene.standAt(kInside);
        EXPECT_EQ(scene.latch->playerIsOnEvent, c.flagInside) << static_cast<int>(c.mode);
        EXPECT_EQ(scene.recordsWalker(), c.recordedInside) << static_cast<int>(c.mode);
        scene.standAt(kOutside);
        EXPECT_EQ(scene.latch->playerIsOnEvent, c.flagAfter) << static_cast<int>(c.mode);
        EXPECT_EQ(scene.recordsWalker(), c.recordedAfter) << static_cast<int>(c.mode);
    }
}

TEST(EventCollider, aPlayerLeavingRightAfterAClientClearedTheFlagIsForgotten) {
    LatchScene scene(Mode::EnterStayExit);
    scene.standAt(kInside);
    scene.latch->playerIsOnEvent = false; // a client acted on it
    // No step runs between clearing the flag and this move, so no stay contact can raise it again.
    // The exit finds it down and drops the record, unlike in the table above.
    scene.standAt(kOutside);
    EXPECT_FALSE(scene.latch->playerEnter);
    EXPECT_FALSE(scene.latch->playerIsOnEvent);

    LatchScene exitOnly(Mode::Exit);
    // Exit mode records nobody on the way in, so the record is planted by hand to give the exit
    // something to clear.
    exitOnly.latch->playerEnter = engine::Ref<engine::SceneObject>(*exitOnly.walker);
    exitOnly.standAt(kInside);
    exitOnly.standAt(kOutside);
    EXPECT_FALSE(exitOnly.latch->playerEnter);
}

TEST(EventCollider, anyoneButThePlayerChangesNothing) {
    for (Mode mode : {Mode::EnterStayExit, Mode::Enter, Mode::Stay, Mode::Exit}) {
        LatchScene scene(mode, "NPC");
        // Starting from true exposes a wrongly handled exit, which would drop the flag.
        scene.latch->playerIsOnEvent = true;
        scene.standAt(kInside);
        scene.standAt(kOutside);
        EXPECT_TRUE(scene.latch->playerIsOnEvent) << static_cast<int>(mode);
        EXPECT_FALSE(scene.latch->playerEnter) << static_cast<int>(mode);
    }
}

} // namespace
} // namespace veradell::test
