/*
 * Drives a sky through its clock, calendar, weather and lights and checks what it reports. Most
 * tests set a time or day directly and read the derived values back at once; the clock's own
 * running, the automatic weather, the light and the followed position are checked after stepping
 * the world. The fixture's fixed frame length and short day make each frame a round amount of game
 * time, so clock readings can be compared as exact text.
 */
#include "engine/kits/SkySystem.h"
#include "engine/core/World.h"
#include "engine/kits/SkyLook.h"
#include "engine/render/Light.h"
#include "support/TestWorld.h"

#include "../math/MathExpect.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {

using namespace engine;

namespace {

// Quarter-second frames and a one-minute day: each frame is six game minutes exactly.
class SkySystemTest : public ::testing::Test {
protected:
    // A day of 60 seconds holds 240 frames of 0.25 s, and 1440 game minutes / 240 = 6 minutes a
    // frame.
    SkySystemTest() : world(0.25f) {
        SceneObject& object = world->createObject("Sky");
        sky = &object.addComponent<SkySystem>();
        sky->dayLengthMinutes = 1.0f;
    }

    // Fields are not padded, so midnight reads "0:0:0".
    std::string clock() const {
        return std::to_string(sky->hour()) + ":" + std::to_string(sky->minute()) + ":" + std::to_string(sky->second());
    }

    // Sets the clock from decimal hours: 18.5 becomes 66600 seconds and then 18:30:0, and 24 wraps
    // to 0. A failed ASSERT here leaves only this helper, and the calling test carries on.
    void at(float hours) {
        const int seconds = static_cast<int>(hours * 3600.0f);
        ASSERT_TRUE(sky->setTime(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60));
    }

    TestWorld world;
    SkySystem* sky = nullptr;
};

TEST_F(SkySystemTest, setTimeTakesTheDayAndMidnightAsTwentyFourAndRejectsTheRest) {
    const struct {
        int h, m, s;
        bool taken;
        const char* reads;
    } cases[] = {
        {0, 0, 0, true, "0:0:0"},    {23, 59, 59, true, "23:59:59"}, {24, 0, 0, true, "0:0:0"},
        {24, 0, 1, false, "7:8:9"},  {24, 1, 0, false, "7:8:9"},     {25, 0, 0, false, "7:8:9"},
        {-1, 0, 0, false, "7:8:9"},  {12, 60, 0, false, "7:8:9"},    {12, 0, 60, false, "7:8:9"},
        {12, -1, 0, false, "7:8:9"}, {12, 59, 59, true, "12:59:59"},
    };
    for (const auto& c : cases) {
        // Each case starts from 7:8:9, so a refused time shows as an unmoved clock, and the
        // cleared log keeps an earlier case's message from counting.
        ASSERT_TRUE(sky->setTime(7, 8, 9));
        world.log().clear();
        EXPECT_EQ(sky->setTime(c.h, c.m, c.s), c.taken) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(clock(), c.reads) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(world.log().contains("no time of day"), !c.taken) << c.h << ":" << c.m << ":" << c.s;
    }
    ASSERT_TRUE(sky->setTime(18, 30, 0));
    EXPECT_FLOAT_EQ(sky->timeOfDayHours(), 18.5f);
}

TEST_F(SkySystemTest, theClockRunsOnScaledTimeOnlyWhileTimeProgressIsOn) {
    ASSERT_TRUE(sky->setTime(12, 0, 0));
    world.step(4);
    // Four frames of six minutes make 24.
    EXPECT_EQ(clock(), "12:24:0");

    sky->timeProgress = false;
    world.step(4);
    EXPECT_EQ(clock(), "12:24:0");

    sky->timeProgress = true;
    Time::setTimeScale(0.0f);
    world.step(4);
    EXPECT_EQ(clock(), "12:24:0");
    Time::setTimeScale(0.5f);
    // At half speed two frames are worth six minutes together, which takes 12:24 to 12:30.
    world.step(2);
    EXPECT_EQ(clock(), "12:30:0");
}

TEST_F(SkySystemTest, aDayTakesAtLeastASecondAndNoDayLengthHoldsTheClock) {
    // With a one-second day a frame of 0.25 s is a quarter day, from 6:00 to 12:00. A half-second
    // day would reach 18:00 but is held to one second and reads 12:00 as well. Two seconds give 3
    // hours, and zero or less stops the clock.
    const struct {
        float minutes;
        const char* after;
    } cases[] = {{1.0f / 60.0f, "12:0:0"},
                 {1.0f / 120.0f, "12:0:0"},
                 {1.0f / 30.0f, "9:0:0"},
                 {0.0f, "6:0:0"},
                 {-1.0f, "6:0:0"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(sky->setTime(6, 0, 0));
        sky->dayLengthMinutes = c.minutes;
        world.step();
        EXPECT_EQ(clock(), c.after) << c.minutes;
    }
}

TEST_F(SkySystemTest, passingMidnightMovesTheDayAndAfterTheYearsLastDayTheYear) {
    // Days count from 0, so 2026 ends on day 364 and the leap year 2028 on day 365.
    const struct {
        int year, day;
        int nextYear, nextDay;
    } cases[] = {
        {2026, 100, 2026, 101}, {2026, 363, 2026, 364}, {2026, 364, 2027, 0},
        {2028, 364, 2028, 365}, {2028, 365, 2029, 0},
    };
    for (const auto& c : cases) {
        sky->setYear(c.year);
        ASSERT_TRUE(sky->setDayOfYear(c.day));
        // Two frames before midnight: the first must leave the day alone, the second must move it.
        ASSERT_TRUE(sky->setTime(23, 48, 0));
        world.step();
        EXPECT_EQ(clock(), "23:54:0");
        EXPECT_EQ(sky->dayOfYear(), c.day);
        world.step();
        EXPECT_EQ(clock(), "0:0:0");
        EXPECT_EQ(sky->dayOfYear(), c.nextDay) << c.year << " day " << c.day;
        EXPECT_EQ(sky->year(), c.nextYear) << c.year << " day " << c.day;
    }
}

TEST_F(SkySystemTest, theDayMustLieInItsYear) {
    sky->setYear(2026);
    EXPECT_TRUE(sky->setDayOfYear(0));
    EXPECT_TRUE(sky->setDayOfYear(364));
    EXPECT_FALSE(sky->setDayOfYear(365));
    EXPECT_FALSE(sky->setDayOfYear(-1));
    // The refused calls leave the last accepted day in place.
    EXPECT_EQ(sky->dayOfYear(), 364);
    EXPECT_TRUE(world.log().contains("no day 365 in 2026"));

    sky->setYear(2028);
    EXPECT_TRUE(sky->setDayOfYear(365));
    EXPECT_FALSE(sky->setDayOfYear(366));
    // Day 365 does not exist in 2027, so changing the year pulls the day back to 364.
    sky->setYear(2027);
    EXPECT_EQ(sky->dayOfYear(), 364);
}

TEST_F(SkySystemTest, theSeasonFollowsTheNorthernCalendar) {
    // The pairs straddle each change of season. Counting from 0, day 78 of 2026 is 20 March and
    // day 171 is 21 June; in 2028 the leap day moves 20 March to day 79, so day 78 is still
    // winter.
    const struct {
        int year, day;
        Season season;
    } cases[] = {
        {2026, 0, Season::Winter},   {2026, 77, Season::Winter},  {2026, 78, Season::Spring},
        {2026, 170, Season::Spring}, {2026, 171, Season::Summer}, {2026, 263, Season::Summer},
        {2026, 264, Season::Autumn}, {2026, 353, Season::Autumn}, {2026, 354, Season::Winter},
        {2026, 364, Season::Winter}, {2028, 78, Season::Winter},  {2028, 79, Season::Spring},
    };
    for (const auto& c : cases) {
        sky->setYear(c.year);
        ASSERT_TRUE(sky->setDayOfYear(c.day));
        EXPECT_EQ(sky->season(), c.season) << c.year << " day " << c.day;
    }
}

TEST_F(SkySystemTest, weatherPresetsOutsideTheListAreLoggedAndIgnored) {
    // Presets are accepted from 0 to 4. The amounts are read without a step in between, so the
    // change has to be complete when the call returns.
    sky->changeWeatherInstantly(4);
    EXPECT_EQ(sky->weather(), WeatherPreset::Snow);
    EXPECT_FLOAT_EQ(sky->snowAmount(), 1.0f);
    EXPECT_FLOAT_EQ(sky->rainAmount(), 0.0f);

    sky->changeWeatherInstantly(5);
    sky->changeWeatherInstantly(-1);
    EXPECT_EQ(sky->weather(), WeatherPreset::Snow);
    EXPECT_TRUE(world.log().contains("no weather preset 5"));
    EXPECT_TRUE(world.log().contains("no weather preset -1"));

    sky->changeWeatherInstantly(0);
    EXPECT_EQ(sky->weather(), WeatherPreset::Clear);
    EXPECT_FLOAT_EQ(sky->snowAmount(), 0.0f);
    sky->changeWeatherInstantly(3);
    EXPECT_FLOAT_EQ(sky->rainAmount(), 1.0f);
}

TEST_F(SkySystemTest, theWeatherChangesByItselfOnlyWithWeatherUpdateAndBlendsOver) {
    sky->weatherChangeHours = 1.0f;
    // 240 frames * 6 minutes = 24 hours, many times the change interval, so staying clear shows
    // that the switch is what holds the weather.
    world.step(240); // a day
    EXPECT_EQ(sky->weather(), WeatherPreset::Clear);

    sky->weatherUpdate = true;
    int changes = 0;
    bool blended = false;
    WeatherPreset last = sky->weather();
    // Two game days. Only frames whose preset differs from the frame before count as a change, so
    // a pick of the same preset again goes uncounted.
    for (int i = 0; i < 480; ++i) {
        world.step();
        if (sky->weather() != last) ++changes;
        last = sky->weather();
        const float cloud = sky->cloudAmount();
        // A cloud amount strictly between these two values is taken as a sign of a blend in
        // progress, which a sudden switch would not show.
        if (cloud > 0.0f && cloud < 0.35f) blended = true;
    }
    EXPECT_GT(changes, 3);
    EXPECT_TRUE(blended);
}

TEST_F(SkySystemTest, nightIsDarkAndTheSkyBrightensUpToNoonAndDimsAfter) {
    ASSERT_TRUE(sky->setDayOfYear(171));
    struct Look {
        float top, horizon, ambient, fog, light;
    };
    const auto look = [&](float hours) {
        at(hours);
        // Colours are reduced to their luminance so that brightness can be compared as one number;
        // the light combines the sun's intensity with the brightness of its colour.
        return Look{luminance(sky->skyTopColor()), luminance(sky->skyHorizonColor()), luminance(sky->ambientColor()),
                    luminance(sky->fogColor()), sky->sunIntensity() * luminance(sky->sunColor())};
    };
    Look previous = look(0.0f);
    for (float h = 0.5f; h <= 12.0f; h += 0.5f) {
        const Look now = look(h);
        // Equal values pass, so stretches where the sky does not change, such as deep night, are
        // allowed; only a step backwards fails.
        EXPECT_GE(now.top, previous.top) << h;
        EXPECT_GE(now.horizon, previous.horizon) << h;
        EXPECT_GE(now.ambient, previous.ambient) << h;
        EXPECT_GE(now.fog, previous.fog) << h;
        EXPECT_GE(now.light, previous.light) << h;
        previous = now;
    }
    // Starts from the noon look left in previous by the loop above.
    for (float h = 12.5f; h < 24.0f; h += 0.5f) {
        const Look now = look(h);
        EXPECT_LE(now.top, previous.top) << h;
        EXPECT_LE(now.ambient, previous.ambient) << h;
        EXPECT_LE(now.light, previous.light) << h;
        previous = now;
    }
    const Look midnight = look(0.0f);
    const Look noon = look(12.0f);
    EXPECT_LT(midnight.top, 0.05f);
    EXPECT_LT(midnight.ambient, 0.1f);
    EXPECT_LT(midnight.light, 0.2f * noon.light);
    EXPECT_LT(midnight.top, 0.1f * noon.top);
    at(0.0f);
    EXPECT_GT(sky->skyTopColor().b, sky->skyTopColor().r); // night blue, not grey
}

TEST_F(SkySystemTest, rainDarkensTheSkyAndThickensTheFog) {
    at(12.0f);
    // Taken before the weather changes. No step follows, so the hour stays at noon and the preset
    // is the only difference between the two readings.
    const float clearTop = luminance(sky->skyTopColor());
    const float clearLight = sky->sunIntensity();
    const float clearFog = sky->fogDensity();
    sky->changeWeatherInstantly(static_cast<int>(WeatherPreset::Rain));
    EXPECT_LT(luminance(sky->skyTopColor()), clearTop);
    EXPECT_LT(sky->sunIntensity(), clearLight);
    EXPECT_GT(sky->fogDensity(), clearFog);
}

TEST_F(SkySystemTest, theSunRisesInTheEastStandsHighAtNoonAndSetsInTheWest) {
    // Near the spring equinox the sun stands over the equator, so its noon height is about 90
    // degrees minus the latitude; the 2 degrees of tolerance take up the remainder.
    ASSERT_TRUE(sky->setDayOfYear(78));
    at(6.5f);
    EXPECT_GT(sky->sunElevationDegrees(), 0.0f);
    // The direction is the way the light travels, not where the sun stands, so its sign is
    // opposite to the sun's side.
    EXPECT_LT(sky->sunDirection().x, 0.0f); // light from the east travels west
    at(12.0f);
    EXPECT_NEAR(sky->sunElevationDegrees(), 90.0f - sky->latitude, 2.0f);
    at(17.5f);
    EXPECT_GT(sky->sunDirection().x, 0.0f);
    at(0.0f);
    EXPECT_LT(sky->sunElevationDegrees(), -18.0f);
}

TEST_F(SkySystemTest, theSkyDrivesItsSunLightFromTheSunByDayAndTheMoonByNight) {
    // The fixture adds no light of its own: this child comes with the sky component, before any
    // step has run.
    Light* light = sky->sunLight().get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->object().name(), "Directional Light");
    EXPECT_EQ(light->transform().parent(), &sky->transform());
    EXPECT_EQ(light->type, LightType::Directional);

    // The light is read after a step, and a running clock would have moved on six minutes by then.
    sky->timeProgress = false;
    at(12.0f);
    world.step();
    EXPECT_TRUE(near(light->transform().forward(), sky->sunDirection(), 1e-4f));
    EXPECT_FLOAT_EQ(light->intensity, sky->sunIntensity());
    const float noon = light->intensity;

    at(0.0f);
    world.step();
    EXPECT_LT(light->transform().forward().y, -0.5f); // moonlight still falls
    EXPECT_LT(light->intensity, 0.25f * noon);
}

TEST_F(SkySystemTest, aSunLightChildAlreadyThereIsTheOneDriven) {
    SceneObject& other = world->createObject("OtherSky");
    SceneObject& sun = world->createObject("Directional Light", &other.transform());
    // The light has to exist before the sky component is added, or the sky would find no child to
    // take over; the child count of 1 shows that it made no second one.
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    SkySystem& second = other.addComponent<SkySystem>();
    EXPECT_EQ(second.sunLight().get(), &light);
    EXPECT_EQ(other.transform().childCount(), 1u);
}

TEST_F(SkySystemTest, findGivesTheEnabledSkyOfThatWorldOnly) {
    EXPECT_EQ(SkySystem::find(world.world()), sky);
    sky->setEnabled(false);
    EXPECT_EQ(SkySystem::find(world.world()), nullptr);
    sky->setEnabled(true);
    // Switching off the object hides the sky just as disabling the component does.
    sky->object().setActive(false);
    EXPECT_EQ(SkySystem::find(world.world()), nullptr);
    sky->object().setActive(true);
    TestWorld other;
    EXPECT_EQ(SkySystem::find(other.world()), nullptr);
    EXPECT_EQ(SkySystem::find(world.world()), sky);
    // The lookup is repeated only after a step, and sky is not touched again from here on.
    world->destroy(sky->object());
    world.step();
    EXPECT_EQ(SkySystem::find(world.world()), nullptr);
}

TEST_F(SkySystemTest, theSkyStaysOnTheFollowedObject) {
    SceneObject& player = world->createObject("Player");
    player.transform().setPosition({5, 1, -3});
    sky->setFollowed(player);
    // The position is taken over during a step, so each move of the player is followed by one
    // before the check.
    world.step();
    EXPECT_TRUE(near(sky->transform().position(), {5, 1, -3}));
    player.transform().setPosition({-2, 0, 8});
    world.step();
    EXPECT_TRUE(near(sky->transform().position(), {-2, 0, 8}));
}

} // namespace
} // namespace veradell::test
