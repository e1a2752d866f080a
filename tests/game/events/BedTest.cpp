/*
 * Plays out a night in the bed: the player lies down with a key or button, and in the ghost's
 * night a timed sequence ends the night and later stops the sleeping sound. The fixture places the
 * player inside the bed's trigger, so a test only has to press and let time pass. Timed checks
 * come in pairs just before and just after a limit, five seconds for the night and ten for the
 * sound. `day` and `canWalk` sum up the two outcomes that matter, the state of the night and the
 * player's control.
 */
#include "game/character/MotorWorld.h"

#include "engine/input/VirtualInput.h"
#include "engine/kits/SkySystem.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/animals/CharacterIA.h"
#include "game/events/Bed.h"
#include "game/events/EventCollider.h"
#include "game/ghost/EventGhost.h"
#include "game/input/CharacterControllerUser.h"
#include "game/npc/NPCInteraction.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// A bed whose 3 m trigger box stands round the player, its lying spot half
// a metre up, turned to face +x; the ghost story's night is set by hand.
class BedTest : public MotorWorld {
protected:
    BedTest() {
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        // Midnight, so that hour 6 in `day` can be reached only by a change of time.
        sky->setTime(0, 0, 0);
        ghost = &tw->createObject("EventGhost").addComponent<game::EventGhost>();

        SceneObject& object = tw->createObject("Bed");
        // The bed stays inactive until its references are set, so that it does not start with them
        // empty.
        object.setActive(false);
        SceneObject& reach = tw->createObject("Reach", &object.transform());
        reach.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        auto& box = reach.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {3.0f, 2.0f, 3.0f};
        reach.addComponent<game::EventCollider>();
        SceneObject& spot = tw->createObject("Spot", &object.transform());
        spot.transform().setLocalPosition({0.5f, 0.5f, -0.5f});
        spot.transform().setRotation(Quat::euler(0.0f, 90.0f, 0.0f));
        eyes = &tw->createObject("Eyes");
        eyes->setActive(false);
        sound = &tw->createObject("Sound");
        sound->setActive(false);
        bed = &object.addComponent<game::Bed>();
        bed->colliders = reach;
        bed->placesSIT = spot;
        bed->PanelEyes = *eyes;
        bed->AudioSleep = *sound;
        bed->EventGhost = *ghost;
        object.setActive(true);

        player = &character("Player", {0.0f, 0.0f, 0.0f}).object();
        player->setTag("Player");
        player->addComponent<game::CharacterControllerUser>();
        player->transform().setRotation(Quat::euler(0.0f, 30.0f, 0.0f));
        // Gives the trigger a few frames to register the player; a press is ignored unless the
        // player is at the bed.
        tw.step(3);
    }

    void ghostNight() { ghost->MakeNight(); }
    // Takes two steps, one with the key down and one with it up, so each call adds about two
    // frames to the times below.
    void pressF() {
        press(engine::Key::F);
        tw.step();
        release(engine::Key::F);
        tw.step();
    }
    // Both must hold: the ghost's flag is cleared and the sky stands in the hour of six.
    bool day() const { return !ghost->isNight && sky->hour() == 6; }
    // Lying down takes control away through these three components, so getting up has to bring
    // back all of them.
    bool canWalk() const {
        return player->getComponent<game::Character>()->enabled() &&
               player->getComponent<engine::CharacterCapsule>()->enabled() &&
               player->getComponent<game::CharacterControllerUser>()->enabled();
    }

    engine::SkySystem* sky = nullptr;
    game::EventGhost* ghost = nullptr;
    game::Bed* bed = nullptr;
    SceneObject* eyes = nullptr;
    SceneObject* sound = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(BedTest, outsideTheGhostNightLyingDownChangesNothingAndGettingUpKeepsTheSpot) {
    pressF();
    ASSERT_TRUE(bed->isSleep);
    EXPECT_EQ(bed->Player.get(), player);
    EXPECT_FALSE(canWalk());
    EXPECT_EQ(player->transform().position(), Vec3(0.5f, 0.5f, -0.5f));
    // Longer than the five seconds after which a ghost night would end, so a sequence started by
    // mistake would show here.
    tw.stepSeconds(6.0f);
    EXPECT_FALSE(eyes->activeSelf() || sound->activeSelf());
    EXPECT_TRUE(sky->timeProgress);
    EXPECT_EQ(sky->hour(), 0);
    pressF();
    EXPECT_FALSE(bed->isSleep);
    EXPECT_TRUE(canWalk());
    // The player turns back to the 30 degrees they had before lying down, not the 90 of the lying
    // spot.
    EXPECT_LT(Quat::angle(player->transform().rotation(), Quat::euler(0.0f, 30.0f, 0.0f)), 0.01f);
    const Vec3 feet = player->transform().position();
    // Height is set to zero on both sides, so only the place on the floor is compared: getting up
    // leaves the player at the spot's x and z.
    EXPECT_LT(Vec3::distance({feet.x, 0.0f, feet.z}, {0.5f, 0.0f, -0.5f}), 0.05f);
}

TEST_F(BedTest, inTheGhostNightTheNightEndsFiveSecondsAfterLyingDown) {
    ghostNight();
    pressF();
    // A little over 4.8 s after the press the night still holds; 0.3 s more passes the five-second
    // limit.
    tw.stepSeconds(4.8f);
    EXPECT_FALSE(day());
    EXPECT_FALSE(eyes->activeSelf());
    tw.stepSeconds(0.3f);
    EXPECT_TRUE(day());
    EXPECT_TRUE(sky->timeProgress);
    EXPECT_TRUE(eyes->activeSelf() && sound->activeSelf());
    // The end of the night does not get the sleeper up; that takes another press.
    EXPECT_TRUE(bed->isSleep);
}

TEST_F(BedTest, gettingUpAfterThreeSecondsLetsTheNightGoOn) {
    ghostNight();
    pressF();
    tw.stepSeconds(3.0f);
    pressF();
    // About seven seconds after lying down, well past the limit, which shows that getting up in
    // time cancels the end of the night.
    tw.stepSeconds(4.0f);
    EXPECT_FALSE(day());
    EXPECT_FALSE(eyes->activeSelf() || sound->activeSelf());
}

// Once the eyes have shut they open and the sound stops at ten seconds,
// whether or not the sleeper is still in bed.
TEST_F(BedTest, gettingUpAfterSevenSecondsStillOpensTheEyesAtTen) {
    ghostNight();
    pressF();
    tw.stepSeconds(7.0f);
    ASSERT_TRUE(day());
    pressF();
    EXPECT_TRUE(canWalk());
    // With the seven seconds and the second press this comes to just under 9.8 s, and the next 0.4
    // s passes ten.
    tw.stepSeconds(2.7f);
    EXPECT_TRUE(sound->activeSelf());
    tw.stepSeconds(0.4f);
    EXPECT_FALSE(sound->activeSelf());
    // The eyes object stays active after the sound object is switched off, so its active flag does
    // not tell whether the eyes are open.
    EXPECT_TRUE(eyes->activeSelf());
}

TEST_F(BedTest, lyingDownAgainWithinFiveSecondsEndsTheNightFiveSecondsAfterTheSecondTime) {
    ghostNight();
    pressF();
    tw.stepSeconds(2.0f);
    pressF();
    tw.stepSeconds(1.0f);
    pressF();
    ASSERT_TRUE(bed->isSleep);
    // The first lying down was about three seconds before the second, so this check falls near 7.8
    // s on the first count. A timer left over from it would have ended the night at five.
    tw.stepSeconds(4.8f);
    EXPECT_FALSE(day());
    tw.stepSeconds(0.3f);
    EXPECT_TRUE(day());
}

TEST_F(BedTest, theTalkButtonTogglesTheBedOnItsRelease) {
    engine::VirtualInput::setButtonDown("Talk");
    tw.step();
    // Holding the button does nothing yet; the bed changes state when it comes up.
    EXPECT_FALSE(bed->isSleep);
    engine::VirtualInput::setButtonUp("Talk");
    tw.step();
    EXPECT_TRUE(bed->isSleep);
    engine::VirtualInput::setButtonDown("Talk");
    tw.step();
    engine::VirtualInput::setButtonUp("Talk");
    tw.step();
    EXPECT_FALSE(bed->isSleep);
}

// The latch keeps the player after they leave; only a player at the bed now lies down.
TEST_F(BedTest, aPressFromAPlayerWhoLeftTheBedDoesNothing) {
    player->getComponent<engine::CharacterCapsule>()->teleport({6.0f, 0.08f, 0.0f});
    tw.step(3);
    // Confirms that the latch still names the player, so the refusal below must come from a check
    // of where they are now.
    ASSERT_EQ(bed->colliders->getComponent<game::EventCollider>()->playerEnter.get(), player);
    pressF();
    EXPECT_FALSE(bed->isSleep);
    EXPECT_TRUE(canWalk());
}

TEST_F(BedTest, offScreenTheBedIgnoresPressesButLetsItsSleeperGetUp) {
    // The other tests never call these hooks and the bed answers there, so it takes presses until
    // it is told it went off screen.
    bed->onBecameVisible();
    bed->onBecameInvisible();
    pressF();
    EXPECT_FALSE(bed->isSleep);
    bed->onBecameVisible();
    pressF();
    ASSERT_TRUE(bed->isSleep);
    bed->onBecameInvisible();
    pressF();
    EXPECT_FALSE(bed->isSleep);
    EXPECT_TRUE(canWalk());
    // With nobody in bed any more, an off-screen press is ignored again.
    pressF();
    EXPECT_FALSE(bed->isSleep);
}

TEST_F(BedTest, theEndOfTheNightStandsTheListedCharactersUp) {
    SceneObject& fallen = tw->createObject("Fallen");
    // Capsule, interaction and `CharacterIA` all start disabled, and `isLive` is false, so each
    // check after the night proves a change.
    fallen.addComponent<engine::CharacterCapsule>().setEnabled(false);
    auto& interaction = fallen.addComponent<game::NPCInteraction>();
    interaction.isLive = false;
    interaction.setEnabled(false);
    fallen.addComponent<game::CharacterIA>().setEnabled(false);
    bed->Character = {fallen};
    ghostNight();
    pressF();
    tw.stepSeconds(5.1f);
    EXPECT_TRUE(fallen.getComponent<engine::CharacterCapsule>()->enabled());
    EXPECT_TRUE(interaction.isLive && interaction.enabled());
    EXPECT_TRUE(fallen.getComponent<game::CharacterIA>()->enabled());
}

} // namespace
} // namespace veradell::test
