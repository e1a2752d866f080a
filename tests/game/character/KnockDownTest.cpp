/*
 * Knocks humanoid bodies down by key, button or weapon and checks the way from the animated pose
 * to limp physics and back to standing. One fixture builds a skeleton with ragdoll bodies over a
 * floor, and its tests tell the phases apart by helper state, kinematic flags and bone heights.
 * Hard impacts are turned into a score on the stair script, and a second fixture sends a weapon
 * through a character. Delays are checked by stepping to just before and just after them, so the
 * length of each wait matters.
 */
#include "RagdollFixture.h"

#include "engine/input/VirtualInput.h"
#include "engine/kits/RagdollBuilder.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Character.h"
#include "game/character/CharacterHit.h"
#include "game/character/RagdollHelper.h"
#include "game/character/RagdollPartScript.h"
#include "game/character/RagdollScript.h"
#include "game/character/StairDismount.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"
#include "game/interaction/Weapon.h"

#include <string>

namespace veradell::test {

using game::RagdollHelper;
using State = RagdollHelper::RagdollState;

namespace {

class KnockDownTest : public RagdollFixture {
protected:
    KnockDownTest() {
        floor();
        RagdollBuilder().build(skeleton.root->transform());
    }

    std::vector<RigidBody*> bodies() const { return skeleton.root->getComponentsInChildren<RigidBody>(); }
    bool allKinematic() const {
        for (auto* body : bodies())
            if (!body->isKinematic) return false;
        return true;
    }
    // The key stays down for one whole step and goes up after it, so the release is left for the
    // following step. Waits that follow a tap begin one step after the press.
    void tap(Key key) {
        press(key);
        tw.step();
        release(key);
    }
};

TEST_F(KnockDownTest, ragdollScriptsKeyDropsTheBodyLimpOntoTheFloor) {
    // One body is made dynamic on purpose, so the all-kinematic check after the first step shows
    // that the script set it back.
    skeleton.bone(HumanBone::Hips).object().getComponent<RigidBody>()->isKinematic = false;
    skeleton.root->addComponent<game::RagdollScript>();
    tw.step();
    EXPECT_TRUE(allKinematic());
    tw.stepSeconds(0.5f);
    EXPECT_NEAR(skeleton.position(HumanBone::Head).y, 1.6f, 1e-4f) << "standing while animated";

    tap(Key::Space);
    EXPECT_FALSE(anim->enabled());
    for (auto* body : bodies()) EXPECT_FALSE(body->isKinematic) << body->object().name();
    tw.stepSeconds(3.0f);
    EXPECT_LT(skeleton.position(HumanBone::Head).y, 0.5f);
    EXPECT_LT(skeleton.position(HumanBone::Hips).y, 0.4f);
    EXPECT_GT(skeleton.position(HumanBone::Hips).y, 0.0f) << "on the floor, not through it";
}

TEST_F(KnockDownTest, ragdollScriptsKeyKnocksTheBodyDownAndItGetsUpWithTheGetUpForHowItLies) {
    AnimatorGraphBuilder graph("Dummy");
    graph.triggerParameter("GetUpFront").triggerParameter("GetUpBack");
    graph.state("Stand", 1.0f).loop();
    // Neither get-up state has a transition back to Stand, so the current state's name still tells
    // which one was chosen when the test reads it.
    graph.state("GetUpFront", 1.0f);
    graph.state("GetUpBack", 1.0f);
    graph.anyStateTransition("GetUpFront").when("GetUpFront", ConditionMode::If);
    graph.anyStateTransition("GetUpBack").when("GetUpBack", ConditionMode::If);
    anim->graph = graph.build();
    auto& helper = skeleton.root->addComponent<RagdollHelper>();
    auto& script = skeleton.root->addComponent<game::RagdollScript>();
    script.getUpAfter = 2.0f;
    tw.step();
    EXPECT_FALSE(script.isFaceUp());

    tap(Key::Space);
    EXPECT_EQ(helper.state, State::ragdolled);
    EXPECT_FALSE(anim->enabled());
    // With the tap's own step, 1.9 seconds stays short of the 2-second wait, and the 0.2 seconds
    // further down carry the body past it into the blend.
    tw.stepSeconds(1.9f);
    EXPECT_LT(skeleton.position(HumanBone::Head).y, 0.5f) << "lying";
    // Read while the body still lies, because the blend moves the hips and the answer could then
    // change. Face up means getting up from the back.
    const bool faceUp = script.isFaceUp();
    tw.stepSeconds(0.2f);
    EXPECT_EQ(helper.state, State::blendToAnim);
    EXPECT_EQ(anim->currentStateName(), faceUp ? "GetUpBack" : "GetUpFront");
    tw.stepSeconds(0.6f);
    EXPECT_EQ(helper.state, State::animated);
    EXPECT_NEAR(skeleton.position(HumanBone::Head).y, 1.6f, 1e-3f) << "standing again";
}

TEST_F(KnockDownTest, theGetUpChoiceFollowsWhichWayTheHipsFace) {
    auto& script = skeleton.root->addComponent<game::RagdollScript>();
    tw.step();
    Transform& hips = skeleton.bone(HumanBone::Hips);
    // The sign of the height of the hips' forward direction decides: 0.1 up against 1.0 ahead,
    // about 6 degrees above level, counts as face up, and the same tilt downwards does not.
    const struct {
        Vec3 front;
        bool faceUp;
    } cases[] = {
        {Vec3::up(), true}, {Vec3(0.0f, 0.1f, 1.0f), true}, {Vec3(0.0f, -0.1f, 1.0f), false}, {Vec3::down(), false}};
    for (const auto& c : cases) {
        hips.setRotation(Quat::fromToRotation(Vec3::forward(), c.front));
        EXPECT_EQ(script.isFaceUp(), c.faceUp) << c.front.y;
    }
}

TEST_F(KnockDownTest, stairDismountsKeyKnocksTheBodyDownHalfASecondLaterAndItStandsUpAgain) {
    auto& helper = skeleton.root->addComponent<RagdollHelper>();
    auto& dismount = skeleton.root->addComponent<game::StairDismount>();
    tw.step();
    // The test adds no part scripts itself; after one step each ragdoll body must have one that
    // reports to this stair script.
    for (auto* body : bodies()) EXPECT_EQ(body->getComponent<game::RagdollPartScript>()->mainScript.get(), &dismount);

    tap(Key::E);
    tw.stepSeconds(0.45f);
    EXPECT_EQ(helper.state, State::animated);
    tw.stepSeconds(0.1f);
    EXPECT_EQ(helper.state, State::ragdolled);
    tw.stepSeconds(3.0f);
    // Kept before standing up, because the root has to end where the hips lay: same x and z, with
    // y back at floor level.
    const Vec3 lyingHips = skeleton.position(HumanBone::Hips);
    EXPECT_LT(lyingHips.y, 0.4f);

    helper.setRagdolled(false);
    EXPECT_TRUE(allKinematic());
    tw.stepSeconds(0.6f);
    EXPECT_EQ(helper.state, State::animated);
    const Vec3 root = skeleton.root->transform().position();
    EXPECT_NEAR(root.y, 0.0f, 1e-3f) << "standing on the floor";
    EXPECT_NEAR(root.x, lyingHips.x, 1e-3f);
    EXPECT_NEAR(root.z, lyingHips.z, 1e-3f);
    EXPECT_NEAR(skeleton.position(HumanBone::Head).y, 1.6f, 1e-3f);
}

TEST(RagdollPartScript, scoresImpactsFasterThan4ByTheRoundedSpeed) {
    // Points are 100 times the rounded speed, and only above 4: 4.0 gives 0 while 4.01 gives 400.
    // Halves go to the even number, so 4.5 gives 400 but 5.5 gives 600.
    const struct {
        float speed;
        int points;
    } cases[] = {{3.0f, 0}, {4.0f, 0}, {4.01f, 400}, {4.5f, 400}, {4.51f, 500}, {5.5f, 600}, {12.2f, 1200}};
    for (const auto& c : cases) EXPECT_EQ(game::RagdollPartScript::pointsFor(c.speed), c.points) << c.speed;
}

TEST_F(KnockDownTest, releasingAttackAlsoDropsTheStairDismountBody) {
    auto& helper = skeleton.root->addComponent<RagdollHelper>();
    skeleton.root->addComponent<game::StairDismount>();
    VirtualInput::registerButton("Attack");
    tw.step();
    // A step between down and up lets one frame see the button held. The half-second delay is then
    // measured from the release: nothing at about 0.45 seconds, limp at about 0.55.
    VirtualInput::setButtonDown("Attack");
    tw.step();
    VirtualInput::setButtonUp("Attack");
    tw.step();
    tw.stepSeconds(0.45f);
    EXPECT_EQ(helper.state, State::animated);
    tw.stepSeconds(0.1f);
    EXPECT_EQ(helper.state, State::ragdolled);
}

TEST(RagdollPartScript, aPartOfTheSameBodyScoresNothing) {
    TestWorld tw{0.02f};
    SceneObject& toy = tw->createObject("Toy");
    auto& dismount = toy.addComponent<game::StairDismount>();
    // The shelf is a child of the toy, just like the crate. The crate falls 2.8 m to the shelf's
    // top at y = 0, which in free fall means roughly 7 m/s, well over the scoring limit of 4, so
    // the zero comes from the shared parent and not from a soft landing.
    SceneObject& shelf = tw->createObject("Shelf", &toy.transform());
    shelf.transform().setPosition({0.0f, -0.5f, 0.0f});
    shelf.addComponent<BoxCollider>().size = {10.0f, 1.0f, 10.0f};
    SceneObject& crate = tw->createObject("Crate", &toy.transform());
    crate.transform().setPosition({0.0f, 3.0f, 0.0f});
    crate.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    crate.addComponent<RigidBody>();
    tw.stepSeconds(1.5f);
    EXPECT_LT(crate.transform().position().y, 0.5f) << "it landed on the shelf";
    EXPECT_EQ(dismount.score, 0);
    EXPECT_EQ(tw.log().count("collided with"), 0u);
}

TEST(RagdollPartScript, aPartHittingTheFloorHardLogsAndAddsItsScore) {
    TestWorld tw{0.02f};
    // The drop is the same, but this floor stands outside the toy's hierarchy, so the impact
    // counts.
    SceneObject& floor = tw->createObject("Floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().size = {10.0f, 1.0f, 10.0f};
    SceneObject& toy = tw->createObject("Toy");
    auto& dismount = toy.addComponent<game::StairDismount>();
    SceneObject& crate = tw->createObject("Crate", &toy.transform());
    crate.transform().setPosition({0.0f, 3.0f, 0.0f});
    crate.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    crate.addComponent<RigidBody>();
    tw.stepSeconds(1.5f);
    ASSERT_GT(dismount.score, 0);
    EXPECT_TRUE(tw.log().contains("Crate collided with Floor, giving score " + std::to_string(dismount.score)));
}

class CharacterHitTest : public ::testing::Test {
protected:
    CharacterHitTest() {
        tw->createObject("GameController").addComponent<game::GameState>();
        SceneObject& floor = tw->createObject("Ground");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
        SceneObject& npc = tw->createObject("Npc");
        // Kept inactive while the components go on, so none of them starts before the whole set
        // and the trigger's shape are in place.
        npc.setActive(false);
        capsule = &npc.addComponent<CharacterCapsule>();
        npc.addComponent<game::PlayerUserActions>();
        character = &npc.addComponent<game::Character>();
        helper = &npc.addComponent<RagdollHelper>();
        auto& trigger = npc.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        // With its centre at height 1, the trigger reaches from y = 0 to 2 and 0.5 to either side,
        // far from the stick waiting at x = 5.
        trigger.size = {1.0f, 2.0f, 1.0f};
        trigger.center = {0.0f, 1.0f, 0.0f};
        npc.addComponent<game::CharacterHit>();
        npc.setActive(true);

        SceneObject& stick = tw->createObject("Stick");
        stick.setTag("WeaponHand");
        stick.transform().setPosition({5.0f, 1.0f, 0.0f});
        stick.addComponent<BoxCollider>().isTrigger = true;
        stick.addComponent<RigidBody>().isKinematic = true;
        weapon = &stick.addComponent<game::Weapon>();
        tw.step();
    }

    void swingThrough() {
        // The stick is put straight inside for two steps and then taken out for two, so that
        // contact ends and the next swing counts as a new entry.
        weapon->transform().setPosition({0.0f, 1.0f, 0.0f});
        tw.step(2);
        weapon->transform().setPosition({5.0f, 1.0f, 0.0f});
        tw.step(2);
    }

    TestWorld tw{0.02f};
    CharacterCapsule* capsule = nullptr;
    game::Character* character = nullptr;
    RagdollHelper* helper = nullptr;
    game::Weapon* weapon = nullptr;
};

TEST_F(CharacterHitTest, onlyAnAttackingWeaponKnocksTheCharacterDown) {
    // The three swings share one character, so their order matters: the two harmless ones must
    // come first, as the last leaves it ragdolled. Each changes one condition, first attacking,
    // then the tag.
    swingThrough();
    EXPECT_EQ(helper->state, State::animated) << "a weapon that is not attacking does nothing";
    EXPECT_TRUE(capsule->enabled());
    EXPECT_EQ(game::GameState::Instance()->Kills, 0);

    weapon->isAttacking = true;
    weapon->object().setTag("Weapon");
    swingThrough();
    EXPECT_EQ(helper->state, State::animated) << "only the hitting collider counts";

    weapon->object().setTag("WeaponHand");
    swingThrough();
    EXPECT_EQ(helper->state, State::ragdolled);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(character->enabled());
    EXPECT_EQ(game::GameState::Instance()->Kills, 1) << "the stick entered the trigger and the capsule: one hit";
}

} // namespace
} // namespace veradell::test
