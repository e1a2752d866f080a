/*
 * Tests a ghost story that moves forward through three triggers and then a hunt for notes and
 * items, with its progress kept in the prefs. The fixture writes the saved progress, builds the
 * objects the story refers to, activates it and runs one frame, so the story resumes from those
 * prefs. Tests then set latches, press F or call the story's methods, and step the world where the
 * story has to notice a latch or key. Player movement, touch controls, sky and ambience are shared
 * by several steps of the story, so the tests also check who gives them back and when.
 */
#include "game/character/MotorWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Prefs.h"
#include "game/events/EventCollider.h"
#include "game/ghost/EventGhost.h"
#include "game/input/CharacterControllerUser.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::SceneObject;
using engine::Vec3;
using game::EventCollider;
using game::EventGhost;

// The story wired to plain objects: three triggers, notes and items with
// their latches, display places, side entries, the panels and an ambience.
// Triggers are "entered" by setting their latch, as a player walking in
// would. The story starts with whatever progress the prefs hold.
class EventGhostTest : public MotorWorld {
protected:
    SceneObject& hidden(const std::string& name) {
        SceneObject& object = tw->createObject(name);
        object.setActive(false);
        return object;
    }

    // The capsule is optional because notes and items have one that the story switches off or
    // removes, while the story's triggers are driven by the latch alone.
    EventCollider& latch(const std::string& name, bool withCapsule, bool active) {
        SceneObject& object = tw->createObject(name);
        if (withCapsule) object.addComponent<engine::CapsuleCollider>().isTrigger = true;
        EventCollider& latch = object.addComponent<EventCollider>();
        object.setActive(active);
        return latch;
    }

    // The prefs are written first because the story reads them when it starts. Without a sky the
    // sky member stays null, so such a test must not use it.
    void startStory(int currentEvent = 0, int itemsTaken = 0, bool withSky = true) {
        engine::Prefs::setInt("GhostCurrentEvent", currentEvent);
        engine::Prefs::setInt("GhostEvent1", itemsTaken);
        if (withSky) sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        player = &character("Player", {0.0f, 0.0f, 0.0f}).object();
        player->addComponent<game::CharacterControllerUser>();
        ambience = &tw->createObject("Ambience").addComponent<engine::AudioSource>();
        // An unusual volume, so that getting it back after a night cannot be mistaken for some
        // default.
        ambience->volume = 0.4f;

        SceneObject& object = tw->createObject("EventGhost");
        // Kept inactive while it is wired up, so that it does not start with half-filled lists; it
        // is activated once everything is in place.
        object.setActive(false);
        story = &object.addComponent<EventGhost>();
        for (const char* name : {"Start", "Second", "Third"})
            story->eventCollider.emplace_back(latch(name, false, true));
        // Notes, items, entries and places are parallel lists: the same index in each belongs
        // together. Notes and items begin hidden, until the story brings them out.
        for (int i = 0; i < EventGhost::kNotes; ++i) {
            const std::string n = std::to_string(i + 1);
            story->GhostNotes.emplace_back(latch("Note" + n, true, false).object());
            story->GhostItems.emplace_back(latch("Item" + n, true, false).object());
            story->GhostNotesUI.emplace_back(hidden("Entry" + n));
            SceneObject& place = tw->createObject("Place" + n);
            // Each place has its own x, 10 for the first, 11 for the second and so on, so an
            // item's position shows which place it was given.
            place.transform().setPosition({10.0f + static_cast<float>(i), 1.0f, 0.0f});
            story->ItemsPositons.emplace_back(place);
        }
        story->Ghost = hidden("Ghost");
        story->EventTwo = hidden("EventTwo");
        story->EventThree = hidden("EventThree");
        story->canvastexto = hidden("Canvas");
        story->panelLateralNotas = hidden("Side");
        story->PanelNotaS = hidden("Reading");
        story->PanelProxiamente = hidden("Notice");
        story->principalSound = ambience->object();
        story->foots = {hidden("Foots1"), hidden("Foots2")};
        object.setActive(true);
        // This frame lets the story start and load its progress before the test goes on.
        tw.step();
    }

    // Only sets the latch; the story reacts in the next step. The player is stored as well, as the
    // one who walked in.
    void enter(int trigger) {
        EventCollider& latch = *story->eventCollider[static_cast<std::size_t>(trigger)];
        latch.playerEnter = *player;
        latch.playerIsOnEvent = true;
    }
    void reach(const std::vector<engine::Ref<SceneObject>>& list, int index) {
        EventCollider& latch = *list[static_cast<std::size_t>(index)]->getComponent<EventCollider>();
        latch.playerEnter = *player;
        latch.playerIsOnEvent = true;
    }
    // Takes two frames: one in which F goes down and one in which it is up again, so that a second
    // call counts as a new press.
    void pressF() {
        press(engine::Key::F);
        tw.step();
        release(engine::Key::F);
        tw.step();
    }
    // Looks at the whole hierarchy, so an object under a hidden parent counts as hidden.
    static bool active(const engine::Ref<SceneObject>& object) { return object->activeInHierarchy(); }
    bool canWalk() const { return player->getComponent<game::CharacterControllerUser>()->enabled(); }

    EventGhost* story = nullptr;
    SceneObject* player = nullptr;
    engine::SkySystem* sky = nullptr;
    engine::AudioSource* ambience = nullptr;
};

TEST_F(EventGhostTest, nightSilencesTheAmbienceAndDayGivesBackTheVolumeItHad) {
    startStory();
    sky->setTime(15, 30, 0);
    story->MakeNight();
    EXPECT_EQ(sky->hour(), 0);
    EXPECT_FALSE(sky->timeProgress);
    EXPECT_FALSE(sky->weatherUpdate);
    EXPECT_FLOAT_EQ(ambience->volume, 0.0f);
    // A second night keeps the volume of before the first.
    story->MakeNight();
    // By the second night the volume was already 0. Had it been saved again, day would bring back
    // silence instead of 0.4.
    story->MakeDay();
    EXPECT_EQ(sky->hour(), 6);
    EXPECT_TRUE(sky->timeProgress);
    EXPECT_TRUE(sky->weatherUpdate);
    EXPECT_FLOAT_EQ(ambience->volume, 0.4f);
    EXPECT_FALSE(story->isNight || story->isGhostEvent);
    // Day without a night changes nothing.
    sky->setTime(9, 0, 0);
    ambience->volume = 0.7f;
    story->MakeDay();
    // Had this day acted, the hour would be 6 and the volume 0.4.
    EXPECT_EQ(sky->hour(), 9);
    EXPECT_FLOAT_EQ(ambience->volume, 0.7f);
}

TEST_F(EventGhostTest, withoutASkyNightAndDayChangeOnlyTheFlagsAndTheAmbience) {
    startStory(0, 0, false);
    story->MakeNight();
    EXPECT_TRUE(story->isNight && story->isGhostEvent);
    EXPECT_FLOAT_EQ(ambience->volume, 0.0f);
    story->MakeDay();
    EXPECT_FALSE(story->isNight || story->isGhostEvent);
    EXPECT_FLOAT_EQ(ambience->volume, 0.4f);
}

TEST_F(EventGhostTest, theSecondTriggerBeforeTheStartDoesNothingButRunsInTheFrameOfTheIntro) {
    startStory();
    enter(1);
    // The latch stays set over these frames without effect, as the story has not reached the
    // second trigger yet.
    tw.step(3);
    EXPECT_EQ(story->currentevent, 0);
    EXPECT_FALSE(story->isNight);
    enter(0);
    tw.step();
    // The intro moves the story from 0 to 1, and the second trigger, still latched, then moves it
    // to 2 in the same frame. This works because the triggers are looked at in story order.
    EXPECT_EQ(story->currentevent, 2);
    EXPECT_EQ(engine::Prefs::getInt("GhostCurrentEvent"), 2);
    EXPECT_TRUE(active(story->EventThree));
    EXPECT_FALSE(active(story->EventTwo));
}

// Each appearance hides the ghost five seconds after it, even when a
// second one came before the first had gone.
TEST_F(EventGhostTest, eachAppearanceHidesTheGhostFiveSecondsLater) {
    startStory(1);
    enter(1);
    tw.step();
    ASSERT_TRUE(active(story->Ghost));
    // The second appearance comes about 3 seconds after the first, while the ghost is still
    // showing.
    tw.stepSeconds(3.0f);
    enter(2);
    tw.step();
    EXPECT_EQ(story->currentevent, 3);
    tw.stepSeconds(2.2f); // past five seconds from the first
    EXPECT_TRUE(active(story->Ghost));
    tw.stepSeconds(2.6f); // just under five from the second
    EXPECT_TRUE(active(story->Ghost));
    // Counted from the second appearance, 2.2 + 2.6 = 4.8 seconds is still too early and 0.3 more
    // makes 5.1. Counted from the first, the time was up at the earlier check, so the first timer
    // must not hide the ghost.
    tw.stepSeconds(0.3f);
    EXPECT_FALSE(active(story->Ghost));
}

TEST_F(EventGhostTest, aRunResumingTheHuntPlacesTheItemTakenAndBringsOutTheNextNoteAtTheStart) {
    // One item taken means that index 0 is done and index 1 is next, so the current note number is
    // also the number of items taken.
    startStory(3, 1);
    EXPECT_EQ(story->currentnote, 1);
    EXPECT_TRUE(active(story->GhostItems[0]));
    EXPECT_EQ(story->GhostItems[0]->transform().position(), Vec3(10.0f, 1.0f, 0.0f));
    // The item on display must not be picked up a second time, so its collider is off.
    EXPECT_FALSE(story->GhostItems[0]->getComponent<engine::CapsuleCollider>()->enabled());
    // Resuming alone does not bring out the next note; the player has to enter the start trigger
    // first.
    EXPECT_FALSE(active(story->GhostNotes[1]));
    enter(0);
    tw.step();
    EXPECT_FALSE(story->isOnEvent);
    EXPECT_TRUE(story->isNight);
    EXPECT_TRUE(active(story->GhostNotes[1]) && active(story->GhostItems[1]));
    // The side list shows entries up to and including the current note, here 0 and 1, and not the
    // one still to come.
    EXPECT_TRUE(active(story->GhostNotesUI[0]) && active(story->GhostNotesUI[1]));
    EXPECT_FALSE(active(story->GhostNotesUI[2]));
    EXPECT_TRUE(active(story->canvastexto) && active(story->panelLateralNotas));
}

TEST_F(EventGhostTest, readingANoteFreezesThePlayerAndClosingItHidesTheNoteRead) {
    startStory(3, 1);
    enter(0);
    tw.step();
    // Standing at the note is not enough; it opens when F is pressed while the latch is set.
    reach(story->GhostNotes, 1);
    pressF();
    EXPECT_TRUE(active(story->PanelNotaS));
    EXPECT_FALSE(canWalk());
    EXPECT_FALSE(story->GhostNotes[1]->getComponent<engine::CapsuleCollider>()->enabled());
    // Acts at once, so the checks that follow need no step.
    story->Close_note();
    EXPECT_FALSE(active(story->PanelNotaS));
    EXPECT_FALSE(active(story->GhostNotes[1]));
    EXPECT_TRUE(canWalk());
    EXPECT_TRUE(active(story->panelLateralNotas));
}

// Closing an older note must not take away the note still being looked for.
TEST_F(EventGhostTest, closingAnOlderNoteLeavesTheUnreadNoteInTheWorld) {
    startStory(3, 1);
    enter(0);
    tw.step();
    // Opens note 0 from the list while note 1 is still lying in the world. Closing hides a note
    // only if it is the one that was read there.
    story->OpenNote(0);
    EXPECT_TRUE(active(story->PanelNotaS));
    EXPECT_FALSE(canWalk());
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    story->Close_note();
    EXPECT_TRUE(active(story->GhostNotes[1]));
    EXPECT_TRUE(canWalk());
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
}

TEST_F(EventGhostTest, openingANoteThatIsNotThereIsLoggedAndChangesNothing) {
    startStory(3, 1);
    // The two numbers just outside the valid range of 0 to 2.
    for (const int number : {-1, 3}) {
        story->OpenNote(number);
        EXPECT_FALSE(active(story->PanelNotaS)) << number;
        EXPECT_TRUE(canWalk()) << number;
    }
    EXPECT_EQ(tw.log().count("OpenNote: no note"), 2u);
}

TEST_F(EventGhostTest, theThirdItemTakenWithANoteOpenEndsTheChapterAndThePlayerWalksOn) {
    // Two items are already taken, so the next one is the last of the chapter.
    startStory(3, 2);
    enter(0);
    tw.step();
    // Left open on purpose: the end of the chapter has to close the panel and unfreeze the player
    // itself.
    story->OpenNote(0);
    reach(story->GhostItems, 2);
    pressF();
    EXPECT_EQ(story->currentnote, 3);
    EXPECT_EQ(story->currentChapter, 1);
    EXPECT_EQ(engine::Prefs::getInt("GhostChapter"), 1);
    EXPECT_TRUE(active(story->PanelProxiamente));
    EXPECT_FALSE(active(story->PanelNotaS));
    EXPECT_TRUE(canWalk());
    EXPECT_TRUE(sky->timeProgress);
    // Time runs again although the night flag is still set, so the chapter's end does not go
    // through MakeDay, which would clear it.
    EXPECT_TRUE(story->isNight);
    // At the end the capsules are removed, not just disabled, so the lookup finds none.
    for (const auto& item : story->GhostItems) EXPECT_EQ(item->getComponent<engine::CapsuleCollider>(), nullptr);
}

// Closing a note past the last one gives movement back, but the notice
// keeps the touch controls until it is closed.
TEST_F(EventGhostTest, theChaptersNoticeKeepsTheTouchControlsLockedWhenALateNoteCloses) {
    startStory(3, 2);
    enter(0);
    tw.step();
    story->OpenNote(0);
    // Called directly, without latch or key, to reach the end of the chapter with the note still
    // open.
    story->TakeItem();
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    story->Close_note();
    EXPECT_TRUE(canWalk());
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    // The current note is now 3, one past the last index, so closing has to leave the list alone;
    // a lookup there would be logged as an error.
    for (const engine::LogEntry& entry : tw.log().entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

TEST_F(EventGhostTest, aFinishedChapterShowsTheItemsAndNoTriggerDoesAnything) {
    // Set before the story is built, since startStory writes only the other two progress values.
    engine::Prefs::setInt("GhostChapter", 1);
    startStory(0, 3);
    for (const auto& item : story->GhostItems) EXPECT_TRUE(active(item));
    // All three latches are set together, so this covers the intro and the later events in one go.
    for (int trigger = 0; trigger < 3; ++trigger) enter(trigger);
    tw.step(3);
    EXPECT_FALSE(story->isNight);
    EXPECT_FALSE(story->isOnEvent);
    EXPECT_EQ(story->currentevent, 0);
}

} // namespace
} // namespace veradell::test
