/*
 * Checks what the date brings to the game: the sky's day of the year, the seasonal or birthday
 * scene added to the main one, and groups that stay only between two days. CalendarWorld loads a
 * main scene whose hub reads the date and adds scenes by name. WindowGroup loads a group with an
 * EventController, and its tests look at whether the group stays, whether the spawner is enabled
 * about two seconds later, and what weather the sky has. Dates come from the world settings, so
 * the results do not depend on the day the tests are run.
 */
#include "game/GameTestWorld.h"

#include "engine/kits/SkySystem.h"
#include "game/core/GameState.h"
#include "game/events/Birthday.h"
#include "game/events/EventCalendar.h"
#include "game/events/EventController.h"
#include "game/events/EventDay.h"
#include "game/npc/NPCManagerv2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::DateTime;
using game::GameState;

// The hub loads scenes by these names, so each has to match exactly for its scene to be found.
const std::vector<std::string> kCalendarScenes{"ValentinDay",  "Mexico",    "Halloween",
                                               "DiadeMuertos", "Christmas", "Birthday"};

engine::WorldSettings calendarSettingsOn(DateTime date) {
    engine::WorldSettings settings = GameTestWorld::settingsWith();
    settings.date = date;
    return settings;
}

// A main scene with the hub, a sky (unless told otherwise) and a birthday
// list, and each seasonal scene as one marker object.
struct CalendarWorld {
    explicit CalendarWorld(DateTime date, bool withSky = true,
                           std::shared_ptr<const game::Birthday> birthdays = std::make_shared<game::Birthday>(),
                           int eventSeason = 0)
        : tw(calendarSettingsOn(date)) {
        // Captured by value because the builder runs again whenever Main is loaded, after the
        // constructor's arguments are gone.
        tw->scenes().define("Main", [=](engine::World& w) {
            auto& hub = w.createObject("GameState").addComponent<GameState>();
            hub.Birthday = birthdays;
            hub.event_season = eventSeason;
            if (withSky) w.createObject("Sky").addComponent<engine::SkySystem>();
        });
        for (const std::string& name : kCalendarScenes)
            tw->scenes().define(name, [name](engine::World& w) { w.createObject(name + "Marker"); });
        tw->scenes().load("Main");
        // A few steps let Main load and the hub add its scenes before a test looks.
        tw.step(3);
    }

    std::vector<std::string> addedScenes() const {
        std::vector<std::string> added;
        for (const engine::Scene* scene : tw.world().scenes().loadedScenes())
            if (scene->name != "Main") added.push_back(scene->name);
        return added;
    }
    GameState& hub() { return *GameState::Instance(); }

    // Mutable so that the const addedScenes can still reach the world through it.
    mutable GameTestWorld tw;
};

TEST(EventCalendar, theHubGivesTheSkyTodayAndAddsTheMonthsScene) {
    struct Case {
        DateTime date;
        int skyDay;
        const char* scene; // empty: none
    };
    // skyDay counts from 0: 14 February is 31 + 13 = 44, and 31 December is 364 in 2026 but 365 in
    // the leap year 2024. The scene goes by the month, so 31 December still gives Christmas, while
    // January, March, July and August give none.
    const Case cases[] = {
        {{2026, 1, 1, 0, 0, 0}, 0, ""},
        {{2026, 12, 31, 23, 59, 0}, 364, "Christmas"},
        {{2024, 1, 1, 12, 0, 0}, 0, ""},
        {{2024, 12, 31, 12, 0, 0}, 365, "Christmas"},
        {{2026, 2, 14, 9, 0, 0}, 44, "ValentinDay"},
        {{2026, 3, 1, 9, 0, 0}, 59, ""},
        {{2026, 7, 1, 9, 0, 0}, 181, ""},
        {{2026, 8, 31, 9, 0, 0}, 242, ""},
        {{2026, 9, 15, 9, 0, 0}, 257, "Mexico"},
        {{2026, 10, 31, 9, 0, 0}, 303, "Halloween"},
        {{2026, 11, 1, 9, 0, 0}, 304, "DiadeMuertos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString());
        CalendarWorld calendar(c.date);
        engine::SkySystem* sky = engine::SkySystem::find(calendar.tw.world());
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->dayOfYear(), c.skyDay);
        EXPECT_EQ(sky->year(), c.date.year);
        EXPECT_EQ(calendar.hub().event_season, c.date.month);
        const std::string scene = c.scene;
        EXPECT_EQ(calendar.hub().isMonthEvent, !scene.empty());
        EXPECT_EQ(calendar.addedScenes(), scene.empty() ? std::vector<std::string>{} : std::vector{scene});
    }
}

TEST(EventCalendar, aMonthSetInTheSceneForcesItsScene) {
    // The default of 0 lets the hub take the month from the date; a 10 set beforehand is kept and
    // picks October's scene in July.
    CalendarWorld calendar({2026, 7, 1, 9, 0, 0}, true, std::make_shared<game::Birthday>(), 10);
    EXPECT_TRUE(calendar.hub().isMonthEvent);
    EXPECT_EQ(calendar.addedScenes(), std::vector<std::string>{"Halloween"});
}

TEST(EventCalendar, aListedBirthdayAddsItsSceneEvenWhenNotToBeGreeted) {
    auto birthdays = std::make_shared<game::Birthday>();
    // The entry matches by month and day: its year is not the current one and its last field is
    // false, yet the scene comes. July has no scene of its own, so isMonthEvent stays false.
    birthdays->BirtdayList.push_back({"Iker", game::BirthdayData::Gender::Boy, 2010, 7, 1, false});
    CalendarWorld calendar({2026, 7, 1, 9, 0, 0}, true, birthdays);
    EXPECT_EQ(calendar.addedScenes(), std::vector<std::string>{"Birthday"});
    EXPECT_FALSE(calendar.hub().isMonthEvent);
}

TEST(EventCalendar, withoutASkyTheMonthsSceneIsLeftOutButTheBirthdayStillComes) {
    auto birthdays = std::make_shared<game::Birthday>();
    birthdays->BirtdayList.push_back({"Andrés", game::BirthdayData::Gender::Boy, 2009, 12, 5, true});
    CalendarWorld calendar({2026, 12, 5, 9, 0, 0}, false, birthdays);
    EXPECT_TRUE(calendar.tw.log().contains("Se genero une error there is no sky system"));
    // Without a sky the month's part ends before event_season is filled in, so it keeps its 0. The
    // birthday check does not depend on the sky.
    EXPECT_EQ(calendar.hub().event_season, 0);
    EXPECT_FALSE(calendar.hub().isMonthEvent);
    EXPECT_EQ(calendar.addedScenes(), std::vector<std::string>{"Birthday"});
}

TEST(EventCalendar, aRestartOfTheMainSceneBringsTheSeasonalSceneBackOnce) {
    CalendarWorld calendar({2026, 2, 14, 9, 0, 0});
    GameState* first = &calendar.hub();
    for (int restart = 0; restart < 2; ++restart) {
        calendar.tw->scenes().load("Main");
        calendar.tw.step(3);
        // Loading Main builds another hub, but Instance() must still give the first one, and that
        // hub has to add the seasonal scene again after each restart.
        EXPECT_EQ(&calendar.hub(), first);
        EXPECT_EQ(calendar.addedScenes(), std::vector<std::string>{"ValentinDay"});
        EXPECT_EQ(engine::SkySystem::find(calendar.tw.world())->dayOfYear(), 44);
    }
    // A check while the scene is still there adds no second copy.
    calendar.hub().CheckEventsDates();
    calendar.tw.step(2);
    EXPECT_EQ(calendar.addedScenes(), std::vector<std::string>{"ValentinDay"});
}

// A group with an EventController and a disabled spawner, built on `date`.
struct WindowGroup {
    WindowGroup(DateTime date, std::string start, std::string end, bool devMode = false, int season = 0)
        : tw(calendarSettingsOn(date)) {
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        // With the sky's own weather changes off, any change that a test sees comes from the
        // controller.
        sky->weatherUpdate = false;
        auto& spawner = tw->createObject("NPCManager").addComponent<game::NPCManagerv2>();
        spawner.nPCConfiguration = std::make_shared<game::NPCConfiguration>();
        // Starts disabled, because the controller enabling it is what spawned() reports.
        spawner.setEnabled(false);
        manager = &spawner;
        // The manager must be set before the load below runs this builder. The window's values are
        // copied, since the stored builder outlives the constructor's parameters.
        tw->scenes().define("Season", [&, start, end, devMode, season](engine::World& w) {
            engine::SceneObject& root = w.createObject("Group");
            w.createObject("Decoration", &root.transform());
            auto& controller = root.addComponent<game::EventController>();
            controller.start = start;
            controller.end = end;
            controller.isDevMode = devMode;
            controller.season = season;
            controller.NPCManagerv2 = manager;
        });
        // Additive, so that the sky and spawner created above stay in the world.
        tw->scenes().loadAdditive("Season");
        tw.step(1);
    }

    bool groupStays() { return tw->find("Group") != nullptr; }
    bool spawned() const { return manager->enabled(); }

    GameTestWorld tw;
    engine::SkySystem* sky = nullptr;
    game::NPCManagerv2* manager = nullptr;
};

TEST(EventController, theWindowRunsFromItsFirstDayToTheLastSecondButOneOfItsLastDay) {
    struct Case {
        DateTime loadedAt;
        bool stays;
    };
    // The start day is taken at 00:00:00 and that moment is inside the window. The end day is
    // taken at 23:59:59 and that moment is outside, so 23:59:58 is the last open second.
    const Case cases[] = {
        {{2026, 12, 26, 23, 59, 59}, false}, {{2026, 12, 27, 0, 0, 0}, true}, {{2026, 12, 31, 23, 59, 58}, true},
        {{2026, 12, 31, 23, 59, 59}, false}, {{2027, 1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedAt.toString());
        WindowGroup group(c.loadedAt, "12/27", "12/31");
        EXPECT_EQ(group.groupStays(), c.stays);
        // The spawner is enabled two seconds after the load: 1.9 s is too early and 2.1 s is
        // enough.
        group.tw.stepSeconds(1.9f);
        EXPECT_FALSE(group.spawned());
        group.tw.stepSeconds(0.2f);
        EXPECT_EQ(group.spawned(), c.stays);
    }
}

TEST(EventController, aWindowWhoseEndComesBeforeItsStartIsNeverOpen) {
    // Both days are read in the current year, so the window would run from 27 December 2026 back
    // to 5 January 2026. No date fits, not even 30 December, which seems to lie inside.
    WindowGroup group({2026, 12, 30, 12, 0, 0}, "12/27", "1/5");
    EXPECT_FALSE(group.groupStays());
}

TEST(EventController, anEmptyEndKeepsTheGroupWithoutItsPeopleOrWeather) {
    // June lies before the start, yet the group stays, because without an end the window is not
    // applied at all. Season 4 would bring snow in an open window, so Clear shows that this part
    // was passed over too.
    WindowGroup group({2026, 6, 1, 12, 0, 0}, "12/27", "", false, 4);
    group.tw.stepSeconds(3.0f);
    EXPECT_TRUE(group.groupStays());
    EXPECT_FALSE(group.spawned());
    EXPECT_EQ(group.sky->weather(), engine::WeatherPreset::Clear);
}

TEST(EventController, devModeBringsThePeopleOnAnyDateAndLeavesTheWeather) {
    // Dev mode passes over the date, but the two-second wait still holds, and season 4 brings no
    // snow here.
    WindowGroup group({2026, 6, 1, 12, 0, 0}, "12/27", "12/31", true, 4);
    group.tw.stepSeconds(1.9f);
    EXPECT_FALSE(group.spawned());
    group.tw.stepSeconds(0.2f);
    EXPECT_TRUE(group.groupStays());
    EXPECT_TRUE(group.spawned());
    EXPECT_EQ(group.sky->weather(), engine::WeatherPreset::Clear);
}

TEST(EventController, seasonFourSnowsOnlyWhileTheWindowIsOpen) {
    WindowGroup open({2026, 12, 28, 12, 0, 0}, "12/27", "12/31", false, 4);
    EXPECT_EQ(open.sky->weather(), engine::WeatherPreset::Snow);
    // Same date and same window as above, so the season number alone makes the difference.
    WindowGroup otherSeason({2026, 12, 28, 12, 0, 0}, "12/27", "12/31", false, 3);
    EXPECT_EQ(otherSeason.sky->weather(), engine::WeatherPreset::Clear);
}

TEST(EventController, aDayThatCannotBeReadIsReportedAndTheGroupStaysClosed) {
    // 30 February does not exist, so the start cannot be read. That differs from a date outside
    // the window: the group is kept and only its people stay away.
    WindowGroup group({2026, 2, 14, 12, 0, 0}, "2/30", "3/1");
    group.tw.stepSeconds(3.0f);
    EXPECT_TRUE(group.tw.log().contains("EventController's start \"2/30\" is not a day written month/day"));
    EXPECT_TRUE(group.groupStays());
    EXPECT_FALSE(group.spawned());
}

TEST(EventCalendar, windowDaysAreReadTheSameOnEveryDevice) {
    // The form is month/day with a slash, so 15/9 fails because there is no month 15. The year
    // decides whether 2/29 exists: it does in 2024 and not in 2026. The third argument becomes the
    // time of day.
    EXPECT_EQ(game::EventCalendar::windowDay(2026, "9/15", "00:00:00"), (DateTime{2026, 9, 15, 0, 0, 0}));
    EXPECT_EQ(game::EventCalendar::windowDay(2024, "2/29", "23:59:59"), (DateTime{2024, 2, 29, 23, 59, 59}));
    EXPECT_FALSE(game::EventCalendar::windowDay(2026, "2/29", "00:00:00"));
    EXPECT_FALSE(game::EventCalendar::windowDay(2026, "15/9", "00:00:00"));
    EXPECT_FALSE(game::EventCalendar::windowDay(2026, "9-15", "00:00:00"));
}

TEST(EventDay, showsOnWeekendsAndTheFirstOfNovemberOnly) {
    struct Case {
        DateTime date;
        bool shows;
    };
    // 1 November shows on a Sunday, a Monday and a Wednesday, so its weekday does not matter.
    // Other days need a Saturday or Sunday; Friday 6 November is still too early.
    const Case cases[] = {
        {{2026, 11, 1, 12, 0, 0}, true},  // a Sunday
        {{2026, 10, 31, 12, 0, 0}, true}, // Saturday
        {{2026, 11, 2, 12, 0, 0}, false}, // Monday
        {{2026, 11, 6, 12, 0, 0}, false}, // Friday
        {{2027, 11, 1, 12, 0, 0}, true},  // a Monday
        {{2028, 11, 1, 12, 0, 0}, true},  // a Wednesday
        {{2028, 11, 2, 12, 0, 0}, false}, // Thursday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString());
        EXPECT_EQ(game::EventDay::showsOn(c.date), c.shows);
    }
}

TEST(EventDay, aSpanishDeviceSeesItOnTheFirstOfNovemberAndLogsTheDay) {
    for (const char* language : {"english", "spanish"}) {
        SCOPED_TRACE(language);
        engine::WorldSettings settings = GameTestWorld::settingsWith({}, {}, language);
        // This 1 November is a Monday, so the date and not the weekend makes the object show.
        settings.date = DateTime{2027, 11, 1, 9, 0, 0};
        GameTestWorld tw(settings);
        engine::SceneObject& shown = tw->createObject("EventDay");
        shown.addComponent<game::EventDay>();
        tw.step();
        EXPECT_TRUE(shown.activeSelf());
        // The day's name stays English on a Spanish device. The 305 counts from 1, unlike the
        // sky's day, which is 304 for 1 November; the month and the day follow.
        EXPECT_TRUE(tw.log().containsExactly("Monday 305 11 1"));
    }
}

} // namespace
} // namespace veradell::test
