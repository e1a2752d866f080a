/*
 * Sets up a small street scene whose sky runs through a day in seconds, for looking at light and
 * weather. The builder places scenery, player, camera rig and sky, then adds a component that
 * watches the sky's clock and switches the weather once for each new day. That component keeps no
 * timer of its own, so changing the day length changes the tour's pace with it.
 */
#include "content/PlayerKit.h"
#include "content/Scenes.h"
#include "content/TownSky.h"

#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"

#include <iterator>
#include <string>

namespace content {
namespace {

// Days from 06:00 to 06:00: clear on the first, rain on the second, snow on
// the third, clear again after.
class SkyTour : public engine::ComponentOf<SkyTour> {
public:
    engine::Ref<engine::SkySystem> sky;

    void onFrame() override {
        engine::SkySystem* target = sky.get();
        if (!target) return;
        if (m_firstDay < 0) m_firstDay = target->dayOfYear();
        // Hours are counted from midnight of the first day seen. At 06:00 on the second day this
        // gives 30, and (30 - 6) / 24 is day 1, rain. The cast cuts towards zero, so hours before
        // 06:00 on the first day also count as day 0.
        const float hours = static_cast<float>((target->dayOfYear() - m_firstDay) * 24) + target->timeOfDayHours();
        const int day = static_cast<int>((hours - 6.0f) / 24.0f);
        // Weather is set only when the day changes. The start value of -1 differs from day 0, so
        // the first frame sets it too.
        if (day == m_shownDay) return;
        m_shownDay = day;
        const engine::WeatherPreset weather[] = {engine::WeatherPreset::Clear, engine::WeatherPreset::Rain,
                                                 engine::WeatherPreset::Snow};
        // The lower bound matters as well: if the day of the year starts again from a small
        // number, the difference turns negative and the sky falls back to clear.
        const bool listed = day >= 0 && day < static_cast<int>(std::size(weather));
        target->changeWeatherInstantly(static_cast<int>(listed ? weather[day] : engine::WeatherPreset::Clear));
    }

private:
    int m_firstDay = -1;
    int m_shownDay = -1;
};

// A street corner under a sky whose day lasts twelve seconds from 06:00: at
// 60 frames a second noon is frame 180, dusk about 345, midnight 540; from
// frame 720 it rains (noon at 900), from 1440 it snows (noon at 1620).
void buildSkyTest(engine::World& world) {
    const engine::Color roof{0.62f, 0.22f, 0.18f};
    sunlight(world, engine::SkySystem::kSunLightName, {50.0f, -30.0f, 0.0f});
    block(world, "Ground", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f}, {0.38f, 0.62f, 0.32f});
    // The street's top is 0.02 above the ground's, which keeps the two surfaces from flickering
    // into each other.
    block(world, "Street", {0.0f, 0.01f, 8.0f}, {80.0f, 0.02f, 6.0f}, {0.45f, 0.45f, 0.48f});
    for (int i = 0; i < 4; ++i) {
        const float x = -18.0f + 12.0f * static_cast<float>(i);
        const std::string house = "House" + std::to_string(i + 1);
        block(world, house.c_str(), {x, 2.5f, 16.0f}, {8.0f, 5.0f, 7.0f}, {0.86f, 0.74f, 0.55f});
        block(world, (house + "Roof").c_str(), {x, 5.3f, 16.0f}, {8.6f, 0.6f, 7.6f}, roof);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = -16.0f + 8.0f * static_cast<float>(i);
        const std::string tree = "Tree" + std::to_string(i + 1);
        block(world, tree.c_str(), {x, 1.0f, 4.0f}, {0.4f, 2.0f, 0.4f}, {0.45f, 0.3f, 0.18f});
        // The crown is a sphere 2.4 across centred at height 3, so it reaches down to 1.8 and
        // covers the top of the 2 metre trunk.
        engine::SceneObject& crown = world.createObject(tree + "Crown");
        crown.transform().setPosition({x, 3.0f, 4.0f});
        crown.transform().setLocalScale({2.4f, 2.4f, 2.4f});
        paint(crown, "sphere", {0.2f, 0.48f, 0.22f});
    }

    engine::SceneObject& player = buildPlayer(world, {0.0f, 0.0f, 0.0f});
    engine::SceneObject& rig = buildCameraRig(world, &player);
    engine::SkySystem& sky = addTownSky(world, player, rig);
    // 0.2 minutes is 12 seconds a day, so an hour lasts half a second, or 30 frames at 60 a
    // second.
    sky.dayLengthMinutes = 0.2f;
    sky.setTime(6, 0, 0);
    world.createObject("SkyTour").addComponent<SkyTour>().sky = sky;
}

} // namespace

void defineSkyTest(engine::World& world) { world.scenes().define(kSkyTestScene, buildSkyTest); }

} // namespace content
