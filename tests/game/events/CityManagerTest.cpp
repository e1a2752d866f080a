/*
 * Checks how a town's leaf colour, grass texture and lamps follow the sky's date and time. The
 * fixture builds a sky, a city with shared materials and two lamps, and steps the world once, so a
 * test only has to set the day or hour and advance time. SetSeason shows its result after
 * kSeasonDelaySeconds, which is why the season tests step past that delay before they read the
 * materials. The last two tests add a CityManagerSchedule, which works on the same city as the
 * world steps, with no SetSeason call from the test.
 */
#include "game/GameTestWorld.h"

#include "engine/kits/SkySystem.h"
#include "engine/render/Light.h"
#include "game/events/CityManager.h"
#include "game/events/CityManagerSchedule.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace veradell::test {
namespace city_manager_test {

using engine::Color;
using game::CityManager;

// Days count from 0 for 1 January, so in a 365-day year 273 is 1 October and 280 is the 8th.
constexpr int kAutumnDay = 280; // 8 October
constexpr int kWinterDay = 5;

// The name is what tells these textures apart when a test reads it back through grassTexture().
std::shared_ptr<const engine::Texture2D> namedTexture(const char* name) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    return texture;
}

// The town's dressing: two leaf materials, a grass material with its normal
// and autumn textures, two lamps and the sky.
class CityManagerTest : public ::testing::Test {
protected:
    CityManagerTest() {
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        // With the sky's own progress off, the day and hour stay as a test sets them while seconds
        // are stepped.
        sky->timeProgress = false;
        city = &tw->createObject("CityManager").addComponent<CityManager>();
        city->LeaftTrees = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
        // The fixture and the city share this material, so what the city sets on it can be read
        // here.
        grass = std::make_shared<engine::Material>();
        city->GrassMaterial = {grass};
        // The order matters: normal comes first and autumn second, and one test removes autumn
        // with pop_back.
        city->GrassTexture = {namedTexture("normal"), namedTexture("autumn")};
        for (int i = 0; i < 2; ++i) {
            auto& lamp = tw->createObject("Lamp" + std::to_string(i)).addComponent<engine::Light>();
            // The lamps start dark, so one that is lit later was switched on by the code being
            // tested.
            lamp.setEnabled(false);
            city->ligthsCollection.push_back(lamp);
        }
        tw.step();
    }

    // The material has no texture until one is set, and that reads as an empty string.
    std::string grassTexture() const { return grass->mainTexture() ? grass->mainTexture()->name : ""; }
    Color leaves(std::size_t i = 0) const { return city->LeaftTrees[i]->color(); }

    GameTestWorld tw;
    engine::SkySystem* sky = nullptr;
    CityManager* city = nullptr;
    std::shared_ptr<engine::Material> grass;
};

TEST_F(CityManagerTest, inAutumnTheLeavesTurnOrangeAndTheGrassTakesItsAutumnTexture) {
    sky->setDayOfYear(kAutumnDay);
    city->SetSeason();
    // Stops 0.1 s short of the delay, when nothing may have changed yet; the next 0.2 s crosses
    // it.
    tw.stepSeconds(CityManager::kSeasonDelaySeconds - 0.1f);
    EXPECT_EQ(grassTexture(), "");
    tw.stepSeconds(0.2f);
    EXPECT_EQ(grassTexture(), "autumn");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(leaves(i).r, 1.0f);
        // 137 is hex 89, so the expected orange is #FF8900.
        EXPECT_FLOAT_EQ(leaves(i).g, 137.0f / 255.0f);
        EXPECT_FLOAT_EQ(leaves(i).b, 0.0f);
        EXPECT_FLOAT_EQ(leaves(i).a, 1.0f);
    }
}

// The season is applied once a run: a later call finds the routine done.
TEST_F(CityManagerTest, outsideAutumnTheLeavesAreWhiteAndTheSeasonIsAppliedOnce) {
    sky->setDayOfYear(kWinterDay);
    city->SetSeason();
    tw.stepSeconds(CityManager::kSeasonDelaySeconds + 0.1f);
    EXPECT_EQ(grassTexture(), "normal");
    EXPECT_FLOAT_EQ(leaves().g, 1.0f);
    sky->setDayOfYear(kAutumnDay);
    // If the routine ran again, this autumn day would give the autumn texture, so the unchanged
    // name shows that it did not.
    city->SetSeason();
    tw.stepSeconds(CityManager::kSeasonDelaySeconds + 0.1f);
    EXPECT_EQ(grassTexture(), "normal");
}

TEST_F(CityManagerTest, withoutASkyTheSeasonRoutineLogsAnError) {
    sky->object().setActive(false);
    city->SetSeason();
    tw.stepSeconds(CityManager::kSeasonDelaySeconds + 0.1f);
    ASSERT_EQ(tw.log().entries().size(), 1u);
    EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(grassTexture(), "");
}

TEST_F(CityManagerTest, grassModesPickTheirTextureAndOthersDoNothing) {
    const struct {
        int mode;
        const char* texture; // after starting from "unset"
    } cases[] = {{0, "unset"}, {1, "normal"}, {2, "normal"}, {3, "autumn"}, {4, "normal"}, {5, "unset"}, {-1, "unset"}};
    for (const auto& c : cases) {
        // Reset for each case, or a mode that does nothing would show the texture left by the case
        // before.
        grass->setMainTexture(namedTexture("unset"));
        city->ChangeGrassTexture(c.mode);
        EXPECT_EQ(grassTexture(), c.texture) << c.mode;
    }
}

TEST_F(CityManagerTest, anAutumnModeWithOnlyTheNormalTextureIsLoggedAndChangesNothing) {
    city->GrassTexture.pop_back();
    grass->setMainTexture(namedTexture("unset"));
    city->ChangeGrassTexture(3);
    EXPECT_EQ(grassTexture(), "unset");
    ASSERT_EQ(tw.log().entries().size(), 1u);
    EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Error);
}

TEST_F(CityManagerTest, aLeafColourThatIsNoHtmlColourChangesNothing) {
    // The strings fail in different ways: no leading #, a G that is no hex digit, five or seven
    // digits, a trailing space, or a colour's name.
    for (const char* text : {"", "#", "FF8900", "#FF89G0", "#FF890", "#FF8900F", "#FF8900 ", "orange"}) {
        // Red 0.1 would be 25.5 of 255, which no hex byte can give, so finding it unchanged proves
        // that nothing was written.
        city->LeaftTrees[0]->setColor(Color(0.1f, 0.2f, 0.3f));
        city->ChangeLeafColor(text);
        EXPECT_FLOAT_EQ(leaves().r, 0.1f) << '"' << text << '"';
    }
    city->ChangeLeafColor("#00ff8080"); // a given alpha is dropped
    EXPECT_FLOAT_EQ(leaves().g, 1.0f);
    EXPECT_FLOAT_EQ(leaves().b, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(leaves().a, 1.0f);
}

TEST(CityHtmlColour, readsTheShortAndLongForms) {
    // A short form doubles each digit: #f80 is #ff8800, so green is hex 88 or 136, and the last 8
    // of #fff8 gives alpha 136/255. Without alpha digits the colour is opaque.
    const struct {
        const char* text;
        Color expected;
    } cases[] = {{"#FF8900", Color(1.0f, 137.0f / 255.0f, 0.0f, 1.0f)},
                 {"#f80", Color(1.0f, 136.0f / 255.0f, 0.0f, 1.0f)},
                 {"#0000FF80", Color(0.0f, 0.0f, 1.0f, 128.0f / 255.0f)},
                 {"#fff8", Color(1.0f, 1.0f, 1.0f, 136.0f / 255.0f)}};
    for (const auto& c : cases) {
        const std::optional<Color> color = game::parseHtmlColor(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_FLOAT_EQ(color->r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(color->g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(color->b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(color->a, c.expected.a) << c.text;
    }
}

TEST_F(CityManagerTest, theTownsLampsBurnFromSevenAtNightToSevenInTheMorning) {
    auto& schedule = city->object().addComponent<game::CityManagerSchedule>();
    schedule.city = *city;
    // The lit span passes midnight, so it is hour 19 or later, or before hour 7, rather than one
    // rising range. The cases share one world and run in order, which also tests switching on and
    // off again.
    const struct {
        int h, m, s;
        bool lit;
    } cases[] = {{18, 59, 59, false}, {19, 0, 0, true}, {23, 59, 59, true}, {0, 0, 0, true},
                 {6, 59, 59, true},   {7, 0, 0, false}, {12, 0, 0, false},  {18, 59, 59, false}};
    for (const auto& c : cases) {
        sky->setTime(c.h, c.m, c.s);
        tw.step();
        for (const engine::Ref<engine::Light>& lamp : city->ligthsCollection)
            EXPECT_EQ(lamp->enabled(), c.lit) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(CityManagerTest, theScheduleDressesTheTownForTheSeasonWhenItStarts) {
    sky->setDayOfYear(kAutumnDay);
    auto& schedule = city->object().addComponent<game::CityManagerSchedule>();
    schedule.city = *city;
    // The schedule starts the season routine itself, so the same delay has to pass.
    tw.stepSeconds(CityManager::kSeasonDelaySeconds + 0.1f);
    EXPECT_EQ(grassTexture(), "autumn");
}

} // namespace city_manager_test
} // namespace veradell::test
