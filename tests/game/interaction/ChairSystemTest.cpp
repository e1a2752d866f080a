/*
 * Drives the older seat through whole frames of a test world and reads back its public fields, the
 * player's switched-off components and the animator's state. The fixture wires a seat, its trigger
 * and a player; a test then places the player with walkTo, feeds in a key, button or input flag,
 * and steps the world so that trigger, driver and seat can react. The trigger box spans x = 2 to
 * 4, so a test chooses near or far by the player's x alone.
 */
#include "game/character/MotorWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Quat.h"
#include "game/input/CharacterControllerUser.h"
#include "game/interaction/ChairCollider.h"
#include "game/interaction/ChairStatusDriver.h"
#include "game/interaction/ChairSystem.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Vec3;
using game::ChairCollider;
using game::ChairSystem;

std::shared_ptr<const engine::AnimatorGraph> olderSeatGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Sitter");
    graph.triggerParameter("Sitdown").triggerParameter("Getup");
    graph.state("Grounded", 1.0f);
    graph.state("Seated", 1.0f);
    graph.transition("Grounded", "Seated").when("Sitdown", ConditionMode::If);
    graph.transition("Seated", "Grounded").when("Getup", ConditionMode::If);
    return graph.build();
}

// An older seat whose 2 m trigger box stands at x = 3 and whose seat point,
// turned to face -x, lies 0.5 m up inside it; the driver asks it every frame.
class ChairSystemTest : public MotorWorld {
protected:
    // The seat's object stays inactive until its collider and seat point are assigned, so its
    // components first run with both references in place. The closing step gives the player's new
    // components a frame before a test moves them.
    ChairSystemTest() {
        engine::SceneObject& object = tw->createObject("Seat");
        object.setActive(false);
        engine::SceneObject& trigger = tw->createObject("Trigger", &object.transform());
        trigger.transform().setLocalPosition({3.0f, 1.0f, 0.0f});
        auto& box = trigger.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2.0f, 2.0f, 2.0f};
        collider = &trigger.addComponent<ChairCollider>();
        engine::SceneObject& point = tw->createObject("SitPoint", &object.transform());
        point.transform().setLocalPosition({3.0f, 0.5f, 0.0f});
        point.transform().setRotation(engine::Quat::euler(0.0f, -90.0f, 0.0f));
        seat = &object.addComponent<ChairSystem>();
        seat->colliders = trigger;
        seat->placesSIT = point;
        object.addComponent<game::ChairStatusDriver>();
        object.setActive(true);

        game::Character& motor = character("Player", {0.0f, 0.0f, 0.0f});
        player = &motor.object();
        player->setTag("Player");
        player->addComponent<game::CharacterControllerUser>();
        player->addComponent<engine::AnimationController>().graph = olderSeatGraph();
        tw.step();
    }

    // The frame of the press, then the frame of the release.
    void pressF() {
        press(engine::Key::F);
        tw.step();
        release(engine::Key::F);
        tw.step();
    }

    void walkTo(Vec3 feet) {
        // Trigger contact is found by stepping, so three frames pass before a test reads the
        // collider's fields.
        player->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        tw.step(3);
    }

    template <class T>
    bool enabled() const {
        return player->getComponent<T>()->enabled();
    }

    std::string animationState() const {
        return player->getComponent<engine::AnimationController>()->currentStateName();
    }

    ChairSystem* seat = nullptr;
    ChairCollider* collider = nullptr;
    engine::SceneObject* player = nullptr;
};

TEST_F(ChairSystemTest, withNobodyAtTheTriggerAPressDoesNothing) {
    walkTo({4.4f, 0.0f, 0.0f}); // the capsule's side lies 0.1 m past the trigger's
    EXPECT_FALSE(collider->playerEnter);
    pressF();
    EXPECT_FALSE(seat->isSit);
    EXPECT_FALSE(seat->Player);
    EXPECT_TRUE(enabled<game::Character>());
}

TEST_F(ChairSystemTest, aPlayerAtTheTriggerIsSeatedGlidesOntoTheSeatAndStandsUpWhereTheyStood) {
    // With a capsule radius of 0.3 m the player's side reaches x = 3.95, just 0.05 m inside the
    // box that ends at 4.
    walkTo({4.25f, 0.0f, 0.0f});
    ASSERT_EQ(collider->playerEnter.get(), player);
    // Taken once the frames have run, not from the literal above, because the seat must save and
    // later restore exactly this position.
    const Vec3 stood = player->transform().position();
    pressF();
    EXPECT_TRUE(seat->isSit);
    EXPECT_TRUE(seat->isOccupied);
    EXPECT_EQ(seat->Player.get(), player);
    EXPECT_EQ(seat->originalPos, stood);
    EXPECT_FALSE(enabled<game::Character>());
    EXPECT_FALSE(enabled<engine::CharacterCapsule>());
    EXPECT_FALSE(enabled<game::CharacterControllerUser>());
    EXPECT_EQ(animationState(), "Seated");
    EXPECT_TRUE(engine::Quat::angle(player->transform().rotation(), engine::Quat::euler(0.0f, -90.0f, 0.0f)) < 0.1f);

    // Each frame closes 5 x dt of what is left: 1/12 at 60 frames a second.
    const Vec3 target(3.0f, 0.5f, 0.0f);
    // pressF has already run two frames, so the glide may be under way and the distance is
    // measured afresh; one more frame then leaves 11/12 of it.
    const float before = (player->transform().position() - target).length();
    tw.step();
    EXPECT_NEAR((player->transform().position() - target).length(), before * (1.0f - 5.0f / 60.0f), 1e-4f);
    // 120 frames leave (11/12)^120, about 0.00003 of the distance, far below the 1 mm allowed.
    tw.stepSeconds(2.0f);
    EXPECT_NEAR((player->transform().position() - target).length(), 0.0f, 1e-3f);

    pressF();
    EXPECT_FALSE(seat->isSit);
    EXPECT_FALSE(seat->sitanim);
    EXPECT_FALSE(seat->isOccupied);
    EXPECT_EQ(player->transform().position(), stood);
    EXPECT_TRUE(enabled<game::Character>());
    EXPECT_TRUE(enabled<engine::CharacterCapsule>());
    EXPECT_TRUE(enabled<game::CharacterControllerUser>());
    EXPECT_EQ(animationState(), "Grounded");
}

TEST_F(ChairSystemTest, theTalkButtonSeatsOnReleaseAndTheInteractInputToo) {
    walkTo({3.0f, 0.0f, 0.0f});
    engine::VirtualInput::setButtonDown("Talk");
    tw.step();
    EXPECT_FALSE(seat->isSit); // not on the way down
    engine::VirtualInput::setButtonUp("Talk");
    tw.step();
    EXPECT_TRUE(seat->isSit);
    // The flag is set and CheckStatus called by hand with no frame between, so exactly one check
    // runs: it finds the seat taken and stands the player up.
    input->action3 = true; // as the input state reads a pad's X
    seat->CheckStatus();
    EXPECT_FALSE(seat->isSit);
}

TEST_F(ChairSystemTest, leavingTheTriggerForgetsThePlayer) {
    walkTo({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(collider->isNearChair);
    // Both the remembered player and the near flag must go, or a later press could still seat
    // someone far away.
    walkTo({10.0f, 0.0f, 0.0f});
    EXPECT_FALSE(collider->playerEnter);
    EXPECT_FALSE(collider->isNearChair);
}

} // namespace
} // namespace veradell::test
