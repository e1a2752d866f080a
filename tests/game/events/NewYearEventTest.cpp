/*
 * Drives the New Year countdown over chosen dates by setting the world's clock and stepping it.
 * NewYearScene wires the hub, music, optional sky, season and countdown together, and its single
 * set-up step already lets the countdown read the date. Before the 31st the countdown waits for a
 * periodic recheck; on that day it ticks once a second, brings on the night and the stage as the
 * time left shrinks, then celebrates and later restores music and advert. Tests therefore pick a
 * load time a few seconds before the threshold they want and count ticks from there.
 */
#include "game/GameTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/kits/SkySystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"
#include "game/events/EventSeason.h"
#include "game/events/NewYearEvent.h"
#include "game/lang/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::DateTime;
using engine::SceneObject;
using game::NewYearEvent;

// Takes the usual test settings and changes the date alone, so the world starts on the wanted day
// and time.
engine::WorldSettings newYearSettingsOn(DateTime date) {
    engine::WorldSettings settings = GameTestWorld::settingsWith();
    settings.date = date;
    return settings;
}

// The December scene's New Year: a hub with its ambience music and adverts, a
// sky, the New Year event and its countdown with both texts and fireworks.
struct NewYearScene {
    explicit NewYearScene(DateTime date, bool withSky = true) : tw(newYearSettingsOn(date)) {
        // Steps of 0.05 s place a one-second tick precisely enough for the half-second cases.
        // Tests that wait for minutes switch to 0.25 s to run fewer frames.
        tw.dt = 0.05f;
        SceneObject& hubObject = tw->createObject("GameState");
        hub = &hubObject.addComponent<game::GameState>();
        hub->ads = &hubObject.addComponent<game::AdvertWrapper>();
        music = &tw->createObject("Ambience").addComponent<engine::AudioSource>();
        auto song = std::make_shared<engine::AudioClip>();
        song->name = "Ambience";
        song->length = 30.0f;
        music->clip = song;
        // Looping keeps the 30-second song going past its end, so when the source is silent it was
        // stopped and did not just run out.
        music->loop = true;
        music->play();
        hub->asMain = music;
        if (withSky) {
            sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
            // Weather updates start switched on, so that finding them off later proves the night
            // did it.
            sky->weatherUpdate = true;
            sky->changeWeatherInstantly(3);
        }
        SceneObject& root = tw->createObject("NewYearEvent");
        season = &root.addComponent<game::EventSeason>();
        season->events = game::EventSeason::Events::NewYear;
        // Starts as false so that the recheck test can see the countdown switch it on.
        season->hasInitQuestion = false;
        SceneObject& stage = tw->createObject("Countdown", &root.transform());
        season->gameEvents.push_back(stage);
        countdown = &stage.addComponent<NewYearEvent>();
        countdown->CountdownText = &tw->createObject("CountdownText").addComponent<engine::Text>();
        countdown->FinalText = &tw->createObject("FinalText").addComponent<engine::Text>();
        countdown->EventSeason = season;
        countdown->Fireworks = tw->createObject("Fireworks");
        countdown->Fireworks->setActive(false);
        // Runs the countdown's start and uses up the first 0.05 s, which is why tests that wait
        // 1.1 s are 1.15 s past the load time.
        tw.step();
    }

    const std::string& shown() const { return countdown->CountdownText->text; }
    const std::string& greeting() const { return countdown->FinalText->text; }
    bool fireworks() const { return countdown->Fireworks->activeSelf(); }
    // Moves the wall clock on by `seconds` at once.
    void jumpClock(double seconds) {
        const DateTime now = tw->clock().now().addSeconds(seconds);
        const double from = tw->time().realSinceStart;
        tw->clock().setOverride(now, [this, from] { return tw->time().realSinceStart - from; });
    }

    GameTestWorld tw;
    game::GameState* hub = nullptr;
    engine::AudioSource* music = nullptr;
    engine::SkySystem* sky = nullptr;
    game::EventSeason* season = nullptr;
    NewYearEvent* countdown = nullptr;
};

TEST(NewYearEvent, theDaysBeforeTheThirtyFirstShowTheDateAndTheRecheckStartsTheCountdown) {
    NewYearScene scene({2026, 12, 30, 23, 50, 0});
    EXPECT_TRUE(scene.tw.log().contains("Dia normal de Diciembre"));
    EXPECT_EQ(scene.shown(), "The New Year party is on 2026-12-31");
    EXPECT_EQ(scene.countdown->nextYear, 2027);
    EXPECT_FALSE(scene.countdown->isCounter);
    EXPECT_EQ(scene.season->currentEvent, 0);

    // 899 seconds after 23:50 it is already 00:04:59 on the 31st, yet nothing has changed: the
    // countdown does not notice midnight itself but waits for its next look at the date, 15
    // minutes after the load.
    scene.tw.dt = 0.25f;
    scene.tw.stepSeconds(899.0f);
    EXPECT_FALSE(scene.countdown->isCounter);
    scene.tw.stepSeconds(2.0f);
    EXPECT_TRUE(scene.tw.log().contains("Noche Vieja"));
    EXPECT_TRUE(scene.countdown->isCounter);
    // Once the countdown runs, the date needs no more rechecks.
    EXPECT_FALSE(scene.countdown->canRefresDays);
    EXPECT_TRUE(scene.season->hasInitQuestion);
    EXPECT_EQ(scene.season->currentEvent, 1);
}

TEST(NewYearEvent, theCountdownShowsTheTimeLeftOnceASecond) {
    NewYearScene scene({2026, 12, 31, 20, 0, 0});
    EXPECT_TRUE(scene.tw.log().contains("CountDown Inciado"));
    // One tick has passed, a little over a second after 20:00:00, and four hours less two seconds
    // are shown. The next tick a second later takes off exactly one more.
    scene.tw.stepSeconds(1.1f);
    EXPECT_EQ(scene.shown(), "2026-12-31 03:59:58");
    EXPECT_TRUE(scene.tw.log().contains("Aun no"));
    scene.tw.stepSeconds(1.0f);
    EXPECT_EQ(scene.shown(), "2026-12-31 03:59:57");
    EXPECT_FALSE(scene.countdown->isNigthSet);
    EXPECT_TRUE(scene.music->isPlaying());
}

TEST(NewYearEvent, theLastHourBringsTheNightAndSilenceAndTheLastTenMinutesTheStage) {
    struct Case {
        DateTime loadedAt;
        int ticks;
        bool night, inProgress;
    };
    // Each pair sits on both sides of a limit, one tick apart. The night needs less than a full
    // hour left, so 01:00:00 is still day. The stage opens once the minutes shown drop to 10, so
    // it is already in progress at 00:10:59 and not first at 00:10:00.
    const Case cases[] = {
        {{2026, 12, 31, 22, 59, 58}, 1, false, false}, // 01:00:00 left
        {{2026, 12, 31, 22, 59, 58}, 2, true, false},  // 00:59:59
        {{2026, 12, 31, 23, 48, 58}, 1, true, false},  // 00:11:00
        {{2026, 12, 31, 23, 48, 58}, 2, true, true},   // 00:10:59
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedAt.toString() + " +" + std::to_string(c.ticks));
        NewYearScene scene(c.loadedAt);
        scene.tw.stepSeconds(static_cast<float>(c.ticks) + 0.1f);
        EXPECT_EQ(scene.countdown->isNigthSet, c.night);
        // The sky's clock stands still exactly when the night is set, so the two values must be
        // opposites.
        EXPECT_EQ(!scene.sky->timeProgress, c.night);
        EXPECT_EQ(scene.music->isPlaying(), !c.night);
        EXPECT_EQ(scene.season->isInProgress, c.inProgress);
        if (c.night) {
            // Hour, minute and second are packed into one number, so 23:59:59 reads as 235959. An
            // exact match works because the sky's time no longer moves.
            EXPECT_EQ(scene.sky->hour() * 10000 + scene.sky->minute() * 100 + scene.sky->second(), 235959);
            EXPECT_EQ(scene.sky->weather(), engine::WeatherPreset::Clear);
            EXPECT_FALSE(scene.sky->weatherUpdate);
        }
    }
}

TEST(NewYearEvent, theTickInTheMomentsSecondCelebratesAndOneAfterItNeverDoes) {
    struct Case {
        DateTime loadedAt;
        double jump;             // seconds the clock skips after the first tick
        const char* firstTick;   // what the first tick shows
        bool celebratesAtFirst;  // at the first tick
        bool celebratesAtSecond; // at the second
    };
    // The first two cases read the clock near 58.5 and 59.5 seconds on successive ticks, or start
    // one second later. The third reads 57.5 first, and with one second of waiting and two of jump
    // its next tick falls at about half a second past midnight.
    const Case cases[] = {
        // Half a second before the moment: one second left, then the celebration.
        {{2026, 12, 31, 23, 59, 57, 500}, 0.0, "2026-12-31 00:00:01", false, true},
        // Half a second after.
        {{2026, 12, 31, 23, 59, 58, 500}, 0.0, "", true, true},
        // The clock skips past the moment: 1.6 seconds after it, nothing, and never again.
        {{2026, 12, 31, 23, 59, 56, 500}, 2.0, "2026-12-31 00:00:02", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedAt.toString());
        NewYearScene scene(c.loadedAt);
        scene.tw.stepSeconds(1.1f);
        EXPECT_EQ(scene.shown(), c.firstTick);
        EXPECT_EQ(scene.fireworks(), c.celebratesAtFirst);
        scene.jumpClock(c.jump);
        scene.tw.stepSeconds(1.0f);
        EXPECT_EQ(scene.fireworks(), c.celebratesAtSecond);
        // Ten more ticks show that a missed moment is not made up for later, and that fireworks
        // already burning stay on.
        scene.tw.stepSeconds(10.0f);
        EXPECT_EQ(scene.fireworks(), c.celebratesAtSecond);
        // The celebration is what ends the counting, so a countdown that missed it goes on.
        EXPECT_EQ(scene.countdown->isCounter, !c.celebratesAtSecond);
    }
}

TEST(NewYearEvent, theCelebrationGreetsTheYearAndBringsMusicAndAdvertBackAMinuteLater) {
    NewYearScene scene({2026, 12, 31, 23, 59, 57, 500});
    // The player and the season are put into the state of a running event by hand, so that the
    // checks below can see the celebration clear all three flags.
    scene.hub->playerisOnEvent = true;
    scene.season->isInProgress = true;
    scene.season->isComplete = true;
    scene.tw.stepSeconds(2.2f);
    EXPECT_TRUE(scene.fireworks());
    EXPECT_EQ(scene.greeting(), "Happy New Year 2027!");
    EXPECT_EQ(scene.shown(), "");
    EXPECT_TRUE(scene.tw.log().contains("Loading the interstitial ad."));
    EXPECT_TRUE(scene.tw.log().contains("CountDown Termiando"));
    EXPECT_FALSE(scene.season->isInProgress);
    EXPECT_FALSE(scene.season->isComplete);
    EXPECT_FALSE(scene.hub->playerisOnEvent);
    EXPECT_TRUE(scene.sky->timeProgress);
    EXPECT_TRUE(scene.sky->weatherUpdate);
    EXPECT_EQ(scene.sky->weather(), engine::WeatherPreset::Clear);

    scene.tw.dt = 0.25f;
    // The celebration came at 2.1 s.
    scene.tw.stepSeconds(59.0f);
    EXPECT_FALSE(scene.music->isPlaying());
    scene.tw.stepSeconds(1.0f);
    EXPECT_TRUE(scene.music->isPlaying());
    // Shown, or tried when none is ready.
    EXPECT_TRUE(scene.tw.log().contains("Showing interstitial ad.") ||
                scene.tw.log().contains("Interstitial ad is not ready yet."));
    EXPECT_FALSE(scene.countdown->isAdsLoading);
    // 479.1 seconds after the celebration the fireworks still burn, and one second later, past
    // eight minutes, they are off.
    scene.tw.stepSeconds(419.0f);
    EXPECT_TRUE(scene.fireworks());
    scene.tw.stepSeconds(1.0f);
    EXPECT_FALSE(scene.fireworks());
}

TEST(NewYearEvent, theFakeClockStartsThirtySecondsBeforeTheMoment) {
    NewYearScene scene({2026, 12, 31, 12, 0, 0});
    scene.tw.stepSeconds(1.1f);
    EXPECT_EQ(scene.shown(), "2026-12-31 11:59:58");
    // The real clock says noon, so everything from here on depends on the fake date. Its first
    // tick shows 30 seconds left, which is below the limits of both the night and the stage, so
    // both come on in that same tick.
    scene.countdown->SetFakeDate();
    scene.tw.stepSeconds(1.0f);
    EXPECT_EQ(scene.shown(), "2026-12-31 00:00:30");
    EXPECT_TRUE(scene.countdown->isNigthSet);
    EXPECT_TRUE(scene.season->isInProgress);
    // 29 ticks later one second is left and nothing burns yet; the 30th tick celebrates.
    scene.tw.stepSeconds(29.0f);
    EXPECT_FALSE(scene.fireworks());
    scene.tw.stepSeconds(1.0f);
    EXPECT_TRUE(scene.fireworks());
    EXPECT_TRUE(scene.countdown->isNow);
}

TEST(NewYearEvent, withoutASkyTheCountdownStillCelebrates) {
    NewYearScene scene({2026, 12, 31, 23, 59, 57, 500}, false);
    // The same load time as in the celebration test, 2.2 seconds on, so the second tick has passed
    // without a sky to set or release.
    scene.tw.stepSeconds(2.2f);
    EXPECT_TRUE(scene.fireworks());
    EXPECT_EQ(scene.greeting(), "Happy New Year 2027!");
}

TEST(NewYearEvent, aGreetingWithoutThePlaceholderIsShownAsItIs) {
    NewYearScene scene({2026, 12, 31, 23, 59, 57, 500});
    game::LanguageManager::GetText("happy_new_year");
    // The entry is shared by the whole class, so the countdown's own lookup finds this text. It
    // has no place for the year, and the year must not be added to it.
    game::LanguageManager::lang["happy_new_year"] = "Felicidades";
    scene.tw.stepSeconds(2.2f);
    EXPECT_EQ(scene.greeting(), "Felicidades");
}

TEST(NewYearEvent, otherMonthsRunNothingAndJanuaryOnlyNamesItsYear) {
    // January already belongs to the new year, so 2027 is kept and not raised to 2028. November
    // leaves the year at 0, and neither month starts the counter or the recheck.
    for (const DateTime date : {DateTime{2027, 1, 1, 0, 0, 5}, DateTime{2026, 11, 30, 23, 0, 0}}) {
        SCOPED_TRACE(date.toString());
        NewYearScene scene(date);
        scene.tw.stepSeconds(3.0f);
        EXPECT_EQ(scene.countdown->nextYear, date.month == 1 ? 2027 : 0);
        EXPECT_FALSE(scene.countdown->isCounter);
        EXPECT_FALSE(scene.countdown->canRefresDays);
        EXPECT_EQ(scene.shown(), "");
    }
}

// The width is a minimum: 7 becomes 07, while 123 is longer than two and is returned uncut.
TEST(NewYearEvent, zeroFormaterPadsOnTheLeftOnly) {
    EXPECT_EQ(NewYearEvent::ZeroFormater("7", 2, '0'), "07");
    EXPECT_EQ(NewYearEvent::ZeroFormater("59", 2, '0'), "59");
    EXPECT_EQ(NewYearEvent::ZeroFormater("123", 2, '0'), "123");
    EXPECT_EQ(NewYearEvent::ZeroFormater("", 2, '0'), "00");
}

} // namespace
} // namespace veradell::test
