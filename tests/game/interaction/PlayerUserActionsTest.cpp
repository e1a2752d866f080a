/*
 * Plays through the player's handling of items: noticing one, picking it up, using it, dropping
 * it, and when a press is refused. A test places items or people, steps a few frames so the
 * triggers notice them, and then presses. The state lives in the player's actions, and much of the
 * checking is that this state, the item's physics and the animator's flags agree. The
 * PlayerUserActions tables build a new scene per row, so nothing carries over. The LivingNpc tests
 * cover the helper that tells who counts as living.
 */
#include "game/interaction/ActionsWorld.h"

#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "game/character/RagdollHelper.h"
#include "game/interaction/LivingNpc.h"
#include "game/npc/NPCcontroller.h"

namespace veradell::test {
namespace {

// Within reach of the player at the origin, and well out of it.
const Vec3 kNear{1.0f, 0.0f, 0.0f};
const Vec3 kFar{5.0f, 0.0f, 0.0f};

TEST_F(ActionsWorld, pickingUpPutsTheItemInTheHandAsAKinematicTrigger) {
    SceneObject& bat = item("Bat", Kind::Weapon, kNear);
    bat.getComponent<game::Weapon>()->weaponRotation = Quat::euler(90.0f, 0.0f, 0.0f);
    // With an unturned hand, both orders of multiplying the hand's and the item's rotation would
    // give the same result; the 30 degrees let the test tell them apart.
    hand->transform().setLocalRotation(Quat::euler(0.0f, 30.0f, 0.0f));
    tw.step(3);
    ASSERT_TRUE(actions->isNearWeapon);
    EXPECT_EQ(actions->Weapon, &bat);
    // Leaves Grounded on purpose: finding the animator back there shows that the pick-up put it
    // there.
    actions->animator->play("Other");
    tw.step();

    pickUp();
    EXPECT_TRUE(actions->hasWeapon);
    EXPECT_FALSE(actions->isNearWeapon);
    EXPECT_EQ(bat.transform().parent(), &hand->transform());
    // The item's local position is a copy of the hand's own local position, so it sits off the
    // hand's origin by that amount unless that is zero.
    EXPECT_EQ(bat.transform().localPosition(), hand->transform().localPosition());
    EXPECT_LT(Quat::angle(bat.transform().rotation(), hand->transform().rotation() * Quat::euler(90.0f, 0.0f, 0.0f)),
              0.1f);
    EXPECT_TRUE(bat.getComponent<CapsuleCollider>()->isTrigger);
    EXPECT_TRUE(bat.getComponent<RigidBody>()->isKinematic);
    EXPECT_TRUE(animBool("GrabSingleItem"));
    EXPECT_TRUE(actions->animator->isInState("Grounded"));
    // One pick-up must start one sound; its pitch may lie anywhere from 0.9 to 1.1, so only the
    // range is tested.
    const auto sounds = soundsOf(actions->audiopickup);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_GE(sounds[0]->pitch, 0.9f);
    EXPECT_LE(sounds[0]->pitch, 1.1f);
    EXPECT_FLOAT_EQ(sounds[0]->maxDistance, 20.0f);
}

TEST(PlayerUserActionsKinds, eachKindOfItemIsCarriedInItsOwnWay) {
    using Kind = ActionsScene::Kind;
    const struct {
        Kind kind;
        bool lamp;
        bool umbrella;
    } cases[] = {
        {Kind::Weapon, false, false},
        {Kind::Knife, false, false},
        {Kind::Lamp, true, false},
        {Kind::Cosmetic, false, true},
    };
    for (const auto& c : cases) {
        ActionsScene s;
        SceneObject& thing = s.item("Thing", c.kind, kNear);
        s.tw.step(3);
        s.pickUp();
        const int kind = static_cast<int>(c.kind);
        EXPECT_TRUE(s.actions->hasWeapon) << kind;
        EXPECT_EQ(s.actions->isLamp, c.lamp) << kind;
        EXPECT_EQ(s.actions->isUmbrella, c.umbrella) << kind;
        EXPECT_EQ(s.animBool("Lamp"), c.lamp) << kind;
        EXPECT_EQ(s.animBool("Umbrella"), c.umbrella) << kind;
        EXPECT_EQ(s.actions->templamp.get(),
                  c.lamp ? &thing.transform().find("LinternaGlass/Light")->object() : nullptr)
            << kind;
        EXPECT_TRUE(thing.getComponent<RigidBody>()->isKinematic) << kind;
        // While carried the canopy is a trigger, and the drop makes it solid again. The Pickup
        // sphere must be left out of that: if a drop turned every collider solid, the player could
        // no longer notice the item.
        if (c.kind == Kind::Cosmetic) {
            BoxCollider* canopy = thing.transform().find("Canopy")->object().getComponent<BoxCollider>();
            EXPECT_TRUE(canopy->isTrigger);
            s.drop();
            EXPECT_FALSE(canopy->isTrigger);
            EXPECT_TRUE(thing.transform().find("Pickup")->object().getComponent<SphereCollider>()->isTrigger)
                << "the trigger the player notices it through stays a trigger";
        }
    }
}

TEST_F(ActionsWorld, aLampOnlySwitchesItsLightAndNeverSwings) {
    SceneObject& lamp = item("Lamp", Kind::Lamp, kNear);
    tw.step(3);
    pickUp();
    SceneObject& flame = lamp.transform().find("LinternaGlass/Light")->object();
    const struct {
        bool on;
        float from;
    } presses[] = {{true, 0.6f}, {false, 1.2f}, {true, 0.6f}};
    // On, off and on again: each press flips isLightOn, the light's object and the Light together,
    // and starts the clip at 0.6 s for on or 1.2 s for off.
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        input().pressKey(Key::E);
        tw.step();
        EXPECT_EQ(actions->isLightOn, presses[i].on) << i;
        EXPECT_EQ(flame.activeSelf(), presses[i].on) << i;
        EXPECT_EQ(flame.getComponent<Light>()->enabled(), presses[i].on) << i;
        EXPECT_FALSE(actions->isAttacking) << i;
        EXPECT_FALSE(animBool("Punch")) << i;
        const auto sounds = soundsOf(actions->audiolantern);
        ASSERT_EQ(sounds.size(), i + 1);
        // The pressing frame may already have advanced the sound by 1/60 s, about 0.017, which the
        // 0.02 tolerance allows.
        EXPECT_NEAR(sounds.back()->time, presses[i].from, 0.02f) << i;
        EXPECT_FLOAT_EQ(sounds.back()->volume, 0.8f) << i;
        input().releaseKey(Key::E);
        tw.step();
        EXPECT_TRUE(actions->hasWeapon) << "E is also action2, yet the same press does not drop the lamp";
    }
}

TEST_F(ActionsWorld, theLightStateSurvivesDroppingALamp) {
    SceneObject& first = item("First", Kind::Lamp, kNear);
    SceneObject& second = item("Second", Kind::Lamp, kFar);
    tw.step(3);
    pickUp();
    action();
    ASSERT_TRUE(actions->isLightOn);
    drop();
    EXPECT_FALSE(actions->isLamp);
    EXPECT_FALSE(actions->templamp);
    EXPECT_FALSE(animBool("Lamp"));
    // isLightOn belongs to the player, not to the lamp, so a drop clears the lamp but not this.
    EXPECT_TRUE(actions->isLightOn);

    // Swaps the lamps' places, so the dropped one is out of reach and cannot be picked up in place
    // of the second.
    first.getComponent<RigidBody>()->setPosition({-5.0f, 0.1f, 0.0f});
    second.getComponent<RigidBody>()->setPosition({1.0f, 0.1f, 0.0f});
    tw.step(5);
    pickUp();
    ASSERT_EQ(actions->Weapon, &second);
    action();
    EXPECT_FALSE(actions->isLightOn) << "the remembered light was on, so the first press switches off";
    EXPECT_FALSE(second.transform().find("LinternaGlass/Light")->object().activeSelf());
    EXPECT_NEAR(soundsOf(actions->audiolantern).back()->time, 1.2f, 0.05f) << "the switching-off stretch";
}

TEST(PlayerUserActionsDrop, theUseButtonKeepsTheItemWhileSwingingOrNearADoorOrSomeone) {
    using Kind = ActionsScene::Kind;
    const struct {
        const char* what;
        std::function<void(ActionsScene&)> setUp;
    } cases[] = {
        {"a swing", [](ActionsScene& s) { s.action(); }},
        {"a door",
         [](ActionsScene& s) {
             // The same kind of body serves as a door once its tag is changed, so the tag is what
             // sets this case apart from the next.
             s.person("Door", {0.0f, 0.0f, 0.5f}).setTag("Door");
         }},
        {"someone",
         [](ActionsScene& s) {
             s.person("Someone", {0.0f, 0.0f, 0.5f});
         }},
    };
    for (const auto& c : cases) {
        ActionsScene s;
        s.item("Bat", Kind::Weapon, kNear);
        s.tw.step(3);
        s.pickUp();
        c.setUp(s);
        // A swing lasts one second, so after these three frames it is still running when the drop
        // is tried.
        s.tw.step(3);
        s.drop();
        EXPECT_TRUE(s.actions->hasWeapon) << c.what;
        EXPECT_EQ(s.actions->Weapon->transform().parent(), &s.hand->transform()) << c.what;
    }
}

TEST_F(ActionsWorld, aSwingLastsOneSecondAndIgnoresPressesMeanwhile) {
    SceneObject& bat = item("Bat", Kind::Weapon, kNear);
    tw.step(3);
    pickUp();
    // The clock is read before the press and the loops below wait on it, bracketing the end of the
    // swing between 0.98 and 1.02 s without counting frames.
    const float start = engine::Time::sinceStart();
    input().pressKey(Key::E);
    tw.step();
    input().releaseKey(Key::E);
    EXPECT_TRUE(actions->isAttacking);
    EXPECT_TRUE(bat.getComponent<game::Weapon>()->isAttacking);
    EXPECT_FALSE(animBool("GrabSingleItem"));
    EXPECT_TRUE(animBool("Punch"));
    // Cleared by hand so that a true Punch later can come only from a second swing.
    actions->animator->resetTrigger("Punch");

    tw.stepSeconds(0.5f);
    // Halfway through; if this press restarted the swing, it would last to about 1.5 s and the
    // check at 1.02 s would fail.
    action();
    EXPECT_FALSE(animBool("Punch")) << "a press during the swing does nothing";
    while (engine::Time::sinceStart() - start < 0.98f) tw.step();
    EXPECT_TRUE(actions->isAttacking);
    while (engine::Time::sinceStart() - start < 1.02f) tw.step();
    EXPECT_FALSE(actions->isAttacking) << "the second press did not lengthen the swing";
    EXPECT_FALSE(bat.getComponent<game::Weapon>()->isAttacking);
    EXPECT_TRUE(animBool("GrabSingleItem"));
}

TEST_F(ActionsWorld, aCosmeticItemsUmbrellaPoseIsClearedByTheSwingAndRestored) {
    item("Umbrella", Kind::Cosmetic, kNear);
    tw.step(3);
    pickUp();
    ASSERT_TRUE(animBool("Umbrella"));
    action();
    EXPECT_FALSE(animBool("Umbrella"));
    tw.stepSeconds(1.1f);
    EXPECT_TRUE(animBool("Umbrella"));
    EXPECT_FALSE(animBool("GrabSingleItem")) << "the umbrella pose comes back, not the plain one";
    drop();
    EXPECT_FALSE(actions->isUmbrella);
    EXPECT_FALSE(animBool("Umbrella"));
}

TEST(PlayerUserActionsDrop, aDroppedItemFallsUnderItsCollectionOrWhereItWas) {
    using Kind = ActionsScene::Kind;
    for (const bool collected : {true, false}) {
        ActionsScene s;
        SceneObject& shelf = s.tw->createObject("Shelf");
        SceneObject& bat = s.item("Bat", Kind::Weapon, kNear, collected ? &shelf : nullptr);
        s.tw.step(3);
        s.pickUp();
        const Vec3 held = bat.transform().position();
        s.drop();
        EXPECT_FALSE(s.actions->hasWeapon);
        EXPECT_FALSE(s.animBool("GrabSingleItem"));
        // An item goes back to the parent it had before the pick-up; one that had none returns to
        // the root.
        EXPECT_EQ(bat.transform().parent(), collected ? &shelf.transform() : nullptr) << collected;
        EXPECT_FALSE(bat.getComponent<CapsuleCollider>()->isTrigger);
        EXPECT_FALSE(bat.getComponent<RigidBody>()->isKinematic);
        // A fall from 2 m takes about 0.64 s, so two seconds leave time to come to rest.
        s.tw.stepSeconds(2.0f);
        const Vec3 lying = bat.transform().position();
        EXPECT_LT(lying.y, 0.35f) << "on the floor, from the hand's 2 m: " << collected;
        EXPECT_NEAR(lying.x, held.x, 0.5f) << "it falls where it was dropped, whatever its parent";
        EXPECT_NEAR(lying.z, held.z, 0.5f);
    }
}

TEST_F(ActionsWorld, theMarkerPointsAtTheItemWithinReachUntilItIsHeldOrGone) {
    SceneObject& bat = item("Bat", Kind::Weapon, kNear);
    tw.step(3);
    // The marker aims at the Pickup child, the trigger that was noticed, rather than at the item's
    // root.
    Transform& notice = *bat.transform().find("Pickup");
    EXPECT_EQ(marker->target, &notice);
    EXPECT_EQ(marker->offset, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(marker->picture(), game::WaypointInteraction::kPictureUse);
    EXPECT_TRUE(marker->enabled());
    EXPECT_TRUE(marker->pointer->activeSelf());

    pickUp();
    tw.step(2);
    EXPECT_FALSE(marker->target) << "the held item's own trigger clears the marker";
    EXPECT_FALSE(marker->enabled());

    drop();
    bat.getComponent<RigidBody>()->setPosition({-5.0f, 0.1f, 0.0f});
    tw.step(3);
    EXPECT_FALSE(actions->isNearWeapon);
    EXPECT_FALSE(actions->Weapon) << "empty-handed, the item out of reach is forgotten";
    EXPECT_FALSE(marker->target);
    EXPECT_FALSE(marker->pointer->activeSelf());
}

TEST_F(ActionsWorld, anItemComingNearWhileOneIsHeldIsNotTakenInstead) {
    SceneObject& bat = item("Bat", Kind::Weapon, kNear);
    tw.step(3);
    pickUp();
    // The knife comes within reach on the other side. While the bat is held it must change neither
    // Weapon nor the marker, so after the drop the same bat is taken up again.
    SceneObject& knife = item("Knife", Kind::Knife, {-1.0f, 0.0f, 0.0f});
    tw.step(3);
    EXPECT_EQ(actions->Weapon, &bat);
    EXPECT_FALSE(marker->enabled()) << "the marker stays off for the newcomer";
    drop();
    pickUp();
    EXPECT_EQ(actions->Weapon, &bat) << "the last item noticed stays the one to take";
    EXPECT_EQ(knife.transform().parent(), nullptr);
}

TEST_F(ActionsWorld, onlyALivingPersonCountsAsNear) {
    SceneObject& down = person("Down", {0.0f, 0.0f, 0.5f});
    down.addComponent<game::RagdollHelper>().state = game::RagdollHelper::RagdollState::ragdolled;
    tw.step(3);
    EXPECT_FALSE(actions->isNPCNear);
    EXPECT_FALSE(marker->enabled());

    // The person does not move, so their state has to be looked at while they stay inside the
    // trigger, not just when they enter.
    down.getComponent<game::RagdollHelper>()->state = game::RagdollHelper::RagdollState::animated;
    tw.step(2);
    EXPECT_TRUE(actions->isNPCNear) << "standing again, they count";
    EXPECT_EQ(marker->target, &down.transform());
    EXPECT_TRUE(marker->enabled());

    // With two people near, the marker goes to the one who came last.
    SceneObject& other = person("Other", {0.0f, 0.0f, -0.5f});
    tw.step(2);
    EXPECT_EQ(marker->target, &other.transform());
    EXPECT_EQ(marker->offset, Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(marker->picture(), game::WaypointInteraction::kPictureTalk);
}

// The helper sits on the parent while the question is asked of the trigger, so the search has to
// go up the hierarchy. Of the three states only animated counts as living; blendToAnim does not.
TEST(LivingNpc, aRagdollAboveTheTriggerDecides) {
    TestWorld tw;
    SceneObject& body = tw->createObject("Body");
    SceneObject& trigger = tw->createObject("Trigger", &body.transform());
    EXPECT_TRUE(game::isLivingNpc(trigger)) << "without a ragdoll everyone lives";
    auto& helper = body.addComponent<game::RagdollHelper>();
    const struct {
        game::RagdollHelper::RagdollState state;
        bool living;
    } cases[] = {{game::RagdollHelper::RagdollState::animated, true},
                 {game::RagdollHelper::RagdollState::ragdolled, false},
                 {game::RagdollHelper::RagdollState::blendToAnim, false}};
    for (const auto& c : cases) {
        helper.state = c.state;
        EXPECT_EQ(game::isLivingNpc(trigger), c.living) << static_cast<int>(c.state);
    }
}

TEST(LivingNpc, anNpcKnockedDownIsNotLiving) {
    TestWorld tw;
    SceneObject& body = tw->createObject("Body");
    SceneObject& trigger = tw->createObject("Trigger", &body.transform());
    auto& npc = body.addComponent<game::NPCcontroller>();
    EXPECT_TRUE(game::isLivingNpc(trigger));
    // There is no ragdoll here, so isLive alone decides.
    npc.isLive = false;
    EXPECT_FALSE(game::isLivingNpc(trigger));
}

TEST(PlayerUserActionsInput, onePressDoesOneThing) {
    using Kind = ActionsScene::Kind;
    // One press can raise several signals, such as key down, key up and an input flag. If two of
    // them acted, the item would be taken and dropped at once and held would be false; F twice
    // shows that this is what two presses do.
    const struct {
        const char* press;
        std::function<void(ActionsScene&)> act;
        bool held;
    } cases[] = {
        {"F down and up", [](ActionsScene& s) { s.press(Key::F); }, true},
        {"Talk released",
         [](ActionsScene& s) {
             engine::VirtualInput::setButtonDown("Talk");
             s.tw.step(2);
             engine::VirtualInput::setButtonUp("Talk");
             s.tw.step(2);
         },
         true},
        {"E, the input state's action2", [](ActionsScene& s) { s.press(Key::E); }, true},
        {"F twice",
         [](ActionsScene& s) {
             s.press(Key::F);
             s.press(Key::F);
         },
         false},
    };
    for (const auto& c : cases) {
        ActionsScene s;
        s.item("Bat", Kind::Weapon, kNear);
        s.tw.step(3);
        c.act(s);
        EXPECT_EQ(s.actions->hasWeapon, c.held) << c.press;
    }
}

TEST_F(ActionsWorld, bothHandsTakeAnItemAtItsOwnPoseAndLetItGoWhereItIs) {
    SceneObject& box = tw->createObject("Box");
    box.transform().setPosition({0.0f, 1.0f, 0.6f});
    tw.step();
    // The box is given no Weapon component, body or collider: AddObjectHand takes a plain object
    // straight into the hand, with the local pose from its arguments instead of weaponRotation.
    actions->AddObjectHand(box, {0.1f, 0.2f, 0.3f}, Quat::euler(-90.0f, 0.0f, 0.0f));
    tw.step();
    EXPECT_TRUE(actions->hasWeapon);
    EXPECT_TRUE(actions->isTwohands);
    EXPECT_EQ(actions->Weapon, &box);
    EXPECT_EQ(box.transform().parent(), &hand->transform());
    EXPECT_EQ(box.transform().localPosition(), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_LT(Quat::angle(box.transform().localRotation(), Quat::euler(-90.0f, 0.0f, 0.0f)), 0.1f);

    const Vec3 carried = box.transform().position();
    drop();
    EXPECT_FALSE(actions->hasWeapon);
    EXPECT_FALSE(actions->isTwohands);
    EXPECT_EQ(box.transform().parent(), nullptr);
    // Detaching changes the parent but must keep the world position; with no rigid body the box
    // does not fall either.
    EXPECT_LT((box.transform().position() - carried).length(), 1e-4f);
}

} // namespace
} // namespace veradell::test
