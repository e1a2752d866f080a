/*
 * Places chairs around a player at the origin and checks what the interaction probe picks, how the
 * shared marker follows that choice and what a press does to chair and player. Stepping the world
 * refreshes the probe, so a test builds or moves chairs, steps, then reads currentInteractable.
 * The use key works as a toggle on the chosen chair: one press seats the player and the next
 * stands them up. The marker belongs to the hub and others may use it too, so several tests follow
 * when it is switched on and off.
 */
#include "game/character/MotorWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/assets/Mesh.h"
#include "engine/math/Quat.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Image.h"
#include "game/core/GameState.h"
#include "game/interaction/ChairInteraction.h"
#include "game/interaction/InteractionPrompt.h"
#include "game/interaction/PlayerInteraction.h"
#include "game/interaction/WaypointInteraction.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::Quat;
using engine::Vec3;
using game::ChairInteraction;
using game::PlayerInteraction;
using game::WaypointInteraction;

constexpr int kInteractable = 11;

std::shared_ptr<const engine::AnimatorGraph> chairGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Sitter");
    // No transition uses IsGrounded; it is declared so that a test can read what was written to
    // it.
    graph.boolParameter("IsGrounded").triggerParameter("Sitdown").triggerParameter("Getup");
    graph.state("Grounded", 1.0f);
    graph.state("Seated", 1.0f);
    graph.transition("Grounded", "Seated").when("Sitdown", ConditionMode::If);
    graph.transition("Seated", "Grounded").when("Getup", ConditionMode::If);
    return graph.build();
}

// The hub with its interaction marker, and a player standing at the origin
// with the probe and an animation controller that can sit.
class PlayerInteractionTest : public MotorWorld {
protected:
    PlayerInteractionTest() {
        auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
        engine::SceneObject& lens = tw->createObject("Marker");
        marker = &lens.addComponent<WaypointInteraction>();
        marker->pointer = tw->createObject("Pointer");
        marker->img = marker->pointer->addComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) marker->Images.push_back(std::make_shared<engine::Sprite>());
        // Off from the start, so a marker found on in a test has been switched on since.
        marker->setEnabled(false);
        hub.WaypointInteraction = *marker;

        game::Character& motor = character("Player", Vec3::zero());
        player = &motor.object();
        player->setTag("Player");
        player->addComponent<engine::AnimationController>().graph = chairGraph();
        probe = &player->addComponent<PlayerInteraction>();
        // The field is a bit mask, not a layer number: layer 11 becomes the value 2048.
        probe->interactableLayer = 1u << kInteractable;
        tw.step();
    }

    // A chair at `at`: a 1 m trigger cube on the interactable layer, a solid
    // mesh below it, a sit point on its seat facing -x and a stand-up point
    // 1 m in front of it facing +z.
    ChairInteraction& chair(const std::string& name, Vec3 at, bool withPoints = true) {
        engine::SceneObject& object = tw->createObject(name);
        object.setLayer(kInteractable);
        object.transform().setPosition(at);
        // The box keeps its default 1 m size, so its face lies 0.5 m nearer than the chair's
        // position; the reach cases count on this.
        object.addComponent<engine::BoxCollider>().isTrigger = true;
        auto& seat = object.addComponent<ChairInteraction>();
        engine::SceneObject& mesh = tw->createObject("Mesh", &object.transform());
        seat.MainMesh = mesh.addComponent<engine::MeshCollider>();
        seat.MainMesh->mesh = engine::Mesh::primitive("box");
        // Without points both references stay unset, which the chair must accept.
        if (withPoints) {
            engine::SceneObject& sit = tw->createObject("SitPoint", &object.transform());
            sit.transform().setLocalPosition({0.0f, 0.45f, 0.0f});
            sit.transform().setRotation(Quat::euler(0.0f, -90.0f, 0.0f));
            seat.sitPoint = sit.transform();
            engine::SceneObject& stand = tw->createObject("StandUpPoint", &object.transform());
            stand.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
            seat.standUpPoint = stand.transform();
        }
        return seat;
    }

    // The interaction input (E, or F) pressed for one frame.
    void pressUse(engine::Key key = engine::Key::E) {
        press(key);
        tw.step();
        release(key);
        tw.step();
    }

    bool playerCanMove() const { return player->getComponent<game::Character>()->enabled(); }
    std::string animationState() const {
        return player->getComponent<engine::AnimationController>()->currentStateName();
    }
    Vec3 feet() const { return player->transform().position(); }

    WaypointInteraction* marker = nullptr;
    engine::SceneObject* player = nullptr;
    PlayerInteraction* probe = nullptr;
};

TEST_F(PlayerInteractionTest, theNearestInteractableInReachIsChosenAndTiesGoToTheFirstFound) {
    struct Case {
        const char* what;
        Vec3 first, second;
        const char* chosen; // "" for none
    };
    // Distance runs to the box's face, not its centre: 2.45 - 0.5 = 1.95 is in reach and 2.55 -
    // 0.5 = 2.05 is not, which pins the reach at about 2 m. In those two cases the second chair, 9
    // m away, cannot compete.
    const Case cases[] = {
        {"the first nearer", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.5f}, "First"},
        {"the second nearer", {1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, "Second"},
        {"equally far", {1.2f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.0f}, "First"},
        {"the nearer on another layer", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.5f}, "Second"},
        {"a face just inside reach", {2.45f, 0.0f, 0.0f}, {0.0f, 0.0f, 9.0f}, "First"},
        {"a face just out of reach", {2.55f, 0.0f, 0.0f}, {0.0f, 0.0f, 9.0f}, ""},
    };
    for (const Case& c : cases) {
        ChairInteraction& first = chair("First", c.first);
        ChairInteraction& second = chair("Second", c.second);
        // Off the probe's layer, the nearer chair is skipped despite its distance, leaving the one
        // at 1.5 m.
        if (std::string(c.what) == "the nearer on another layer") first.object().setLayer(engine::Layers::kDefault);
        tw.step(2);
        const std::string chosen = probe->currentInteractable ? probe->currentInteractable->object().name() : "";
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(marker->enabled(), chosen != "") << c.what;
        if (!chosen.empty()) {
            EXPECT_EQ(marker->target.get(), &probe->currentInteractable->transform()) << c.what;
            EXPECT_EQ(marker->offset, Vec3(0.0f, 3.0f, 0.0f)) << c.what;
            EXPECT_EQ(marker->picture(), WaypointInteraction::kPictureUse) << c.what;
        }
        // Both chairs go, and two frames pass, so that the probe does not still find them in the
        // next case.
        tw->destroy(first.object());
        tw->destroy(second.object());
        tw.step(2);
    }
}

TEST_F(PlayerInteractionTest, theMarkerIsSwitchedOffOnceWhenNothingIsInReachAndLeftToOthersAfter) {
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f});
    tw.step(2);
    ASSERT_TRUE(probe->isShowInteraction);
    ASSERT_TRUE(marker->enabled());

    seat.transform().setPosition({10.0f, 0.0f, 0.0f});
    tw.step(2);
    EXPECT_FALSE(probe->currentInteractable);
    EXPECT_FALSE(probe->isShowInteraction);
    EXPECT_FALSE(marker->enabled());

    // The probe switches the marker off only when isShowInteraction falls; repeated every frame,
    // that would put out a marker another component had just lit.
    marker->setEnabled(true); // an item nearby points it elsewhere
    tw.step(3);
    EXPECT_TRUE(marker->enabled());
    pressUse(); // with nothing in reach the button does nothing
    EXPECT_TRUE(playerCanMove());
    EXPECT_FALSE(seat.isOccupied);
}

TEST_F(PlayerInteractionTest, aPressSeatsThePlayerAndTheNextStandsThemUpWithTheChairSolidAgain) {
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f});
    tw.step(2);
    pressUse();
    EXPECT_TRUE(seat.isOccupied);
    EXPECT_FALSE(playerCanMove());
    EXPECT_FALSE(seat.MainMesh->enabled());
    // The chair stands at x = 1 with its sit point 0.45 m up, and the feet are put exactly there
    // at once, with no glide.
    EXPECT_EQ(feet(), Vec3(1.0f, 0.45f, 0.0f));
    EXPECT_LT(Quat::angle(player->transform().rotation(), Quat::euler(0.0f, -90.0f, 0.0f)), 0.1f);
    EXPECT_EQ(animationState(), "Seated");
    // Must hold although the motor is disabled, so that a seated player does not read as falling.
    EXPECT_TRUE(player->getComponent<engine::AnimationController>()->getBool("IsGrounded"));

    pressUse(engine::Key::F);
    EXPECT_FALSE(seat.isOccupied);
    EXPECT_TRUE(playerCanMove());
    EXPECT_TRUE(seat.MainMesh->enabled());
    // The chair's (1, 0, 0) plus the stand-up point's (0, 0, 1) gives x = 1, z = 1; height is left
    // out because the motor runs again.
    EXPECT_NEAR(feet().x, 1.0f, 1e-4f);
    EXPECT_NEAR(feet().z, 1.0f, 1e-4f);
    EXPECT_LT(Quat::angle(player->transform().rotation(), Quat::identity()), 0.1f);
    EXPECT_EQ(animationState(), "Grounded");
}

TEST_F(PlayerInteractionTest, anAirbornePlayerIsRefused) {
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f});
    // From 1 m up the fall outlasts the few frames used here, and the chair's top edge is only
    // about 0.7 m away, so the refusal comes from being airborne, not from reach.
    player->getComponent<engine::CharacterCapsule>()->teleport({0.0f, 1.0f, 0.0f});
    tw.step(); // falling
    ASSERT_FALSE(player->getComponent<game::Character>()->IsGrounded());
    ASSERT_TRUE(probe->currentInteractable);
    pressUse();
    EXPECT_FALSE(seat.isOccupied);
    EXPECT_TRUE(playerCanMove());
    EXPECT_TRUE(seat.MainMesh->enabled());
    EXPECT_EQ(animationState(), "Grounded");
}

TEST_F(PlayerInteractionTest, aChairWithoutPointsSeatsAndRaisesThePlayerWhereTheyStand) {
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f}, false);
    // Without a controller there is no animation to trigger, yet sitting down and standing up must
    // still work.
    tw->destroy(*player->getComponent<engine::AnimationController>());
    tw.step(2);
    const Vec3 stood = feet();
    pressUse();
    EXPECT_TRUE(seat.isOccupied);
    EXPECT_FALSE(playerCanMove());
    EXPECT_EQ(feet(), stood);
    pressUse();
    EXPECT_FALSE(seat.isOccupied);
    EXPECT_TRUE(playerCanMove());
}

TEST_F(PlayerInteractionTest, askingForTheTextSwitchesTheMarkerOff) {
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f});
    seat.interactionText = "Sit";
    tw.step(2);
    ASSERT_TRUE(marker->enabled());
    // The getter has a side effect: with no frame in between, the call itself turns the marker off
    // and clears its target. Calling it just to read the text therefore hides the marker.
    EXPECT_EQ(seat.GetInteractionText(), "Sit");
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(marker->target);
}

TEST_F(PlayerInteractionTest, thePromptSaysSitAtAFreeChairAndStandAtATakenOneInPlaceOfTheMarker) {
    auto& prompt = tw->createObject("Prompt").addComponent<game::InteractionPrompt>();
    prompt.probe = *probe;
    prompt.panel = tw->createObject("Panel", &prompt.transform());
    prompt.label = tw->createObject("Label", &prompt.panel->transform()).addComponent<engine::Text>();
    ChairInteraction& seat = chair("Chair", {1.0f, 0.0f, 0.0f});
    seat.interactionText = "Sit";
    tw.step(2);
    EXPECT_TRUE(prompt.panel->activeSelf());
    EXPECT_EQ(prompt.label->text, "F  Sit");
    EXPECT_FALSE(marker->enabled());
    pressUse();
    // Once the chair is taken the prompt shows a word of its own, not the chair's interactionText.
    // The key shown is F although pressUse sends E here, as both work.
    EXPECT_EQ(prompt.label->text, "F  Stand");
    pressUse();
    EXPECT_EQ(prompt.label->text, "F  Sit");
    seat.transform().setPosition({10.0f, 0.0f, 0.0f});
    tw.step(2);
    EXPECT_FALSE(prompt.panel->activeSelf());
}

} // namespace
} // namespace veradell::test
