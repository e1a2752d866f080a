/*
 * Runs a clock, a calendar and the weather, and derives the sky's colours, fog and directional
 * light from them. onFrame moves the clock and then the weather; onAfterFrame moves the sky to
 * what it follows and writes the light. The colour and fog getters store nothing: they work out
 * their values from the time, day, latitude and blended weather amounts at each call. Enabled
 * skies also register in a static list, through which find picks the one for a world.
 */
#include "engine/kits/SkySystem.h"

#include "engine/core/DateTime.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/kits/SkyLook.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// A day takes at least a real second, so a frame crosses few midnights.
constexpr float kShortestDayMinutes = 1.0f / 60.0f;
// Scaled seconds for a change of weather to blend all the way.
constexpr float kWeatherBlendSeconds = 10.0f;
// The light turns from the sun to the moon this far below the horizon.
constexpr float kMoonTakesOverDegrees = -3.0f;

// The enabled skies, newest last. A sky's handle reads empty once it is
// gone, even when its world ended without disabling it.
struct LiveSky {
    const World* world;
    Ref<SkySystem> sky;
};

std::vector<LiveSky>& liveSkies() {
    static std::vector<LiveSky> skies;
    return skies;
}

int daysInYear(int year) { return DateTime::isLeapYear(year) ? 366 : 365; }

// Day of the year (0-based) of a month and day.
int dayIndex(int year, int month, int day) {
    // 20 March is 19 + 31 + 28 = 78 in a common year and 79 in a leap year.
    int index = day - 1;
    for (int m = 1; m < month; ++m) index += DateTime::daysInMonth(year, m);
    return index;
}

struct WeatherTarget {
    float clouds;
    float rain;
    float snow;
};

// Indexed by the number of a WeatherPreset, so the rows must keep the order of its values.
constexpr WeatherTarget kPresets[SkySystem::kWeatherPresetCount] = {
    {0.0f, 0.0f, 0.0f}, {0.35f, 0.0f, 0.0f}, {0.75f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.9f, 0.0f, 1.0f}};

// Moves by at most one step and stops at the target: from 0.9 towards 1.0 with a step of 0.2 gives
// 1.0, not 1.1.
float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

} // namespace

const char* seasonName(Season season) {
    switch (season) {
    case Season::Spring: return "Spring";
    case Season::Summer: return "Summer";
    case Season::Autumn: return "Autumn";
    case Season::Winter: return "Winter";
    }
    // Reached only by a number cast to Season that matches none of the cases.
    return "Spring";
}

const char* weatherName(WeatherPreset preset) {
    switch (preset) {
    case WeatherPreset::Clear: return "Clear";
    case WeatherPreset::PartlyCloudy: return "PartlyCloudy";
    case WeatherPreset::Cloudy: return "Cloudy";
    case WeatherPreset::Rain: return "Rain";
    case WeatherPreset::Snow: return "Snow";
    }
    return "Clear";
}

SkySystem* SkySystem::find(World& world) {
    auto& skies = liveSkies();
    // Entries of vanished skies go first. Their world pointers may dangle, and a new world could
    // even sit at the same address.
    std::erase_if(skies, [](const LiveSky& live) { return !live.sky; });
    // Walks from the back, so of several skies in one world the one enabled last is returned.
    for (auto it = skies.rbegin(); it != skies.rend(); ++it)
        if (it->world == &world) return it->sky.get();
    return nullptr;
}

bool SkySystem::setTime(int hours, int minutes, int seconds) {
    // 24:00:00 is accepted as another way to write 0:00:00. The day does not move on.
    const bool midnight = hours == 24 && minutes == 0 && seconds == 0;
    const bool inDay = hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60;
    if (!midnight && !inDay) {
        world().log().write(LogLevel::Warning,
                            format("SkySystem: no time of day {0}:{1}:{2}; the time stays", hours, minutes, seconds),
                            this);
        return false;
    }
    // 13:30:15 becomes 46800 + 1800 + 15 = 48615 seconds, from which hour, minute and second are
    // divided out again.
    m_secondsOfDay = midnight ? 0.0 : hours * 3600.0 + minutes * 60.0 + seconds;
    return true;
}

int SkySystem::hour() const { return static_cast<int>(m_secondsOfDay) / 3600; }
int SkySystem::minute() const { return static_cast<int>(m_secondsOfDay) / 60 % 60; }
int SkySystem::second() const { return static_cast<int>(m_secondsOfDay) % 60; }

bool SkySystem::setDayOfYear(int day) {
    if (day < 0 || day >= daysInYear(m_year)) {
        world().log().write(LogLevel::Warning, format("SkySystem: no day {0} in {1}; the day stays", day, m_year),
                            this);
        return false;
    }
    m_dayOfYear = day;
    return true;
}

void SkySystem::setYear(int year) {
    m_year = year;
    // The last day of a leap year, 365, becomes 364 in a common year, so the index stays within
    // the year.
    m_dayOfYear = std::min(m_dayOfYear, daysInYear(year) - 1);
}

Season SkySystem::season() const {
    // Winter lies at both ends of the year, so it is tested first here and is also what remains at
    // the end. Each season begins on its date: day 78 of a common year, 20 March, is already
    // spring.
    if (m_dayOfYear < dayIndex(m_year, 3, 20)) return Season::Winter;
    if (m_dayOfYear < dayIndex(m_year, 6, 21)) return Season::Spring;
    if (m_dayOfYear < dayIndex(m_year, 9, 22)) return Season::Summer;
    if (m_dayOfYear < dayIndex(m_year, 12, 21)) return Season::Autumn;
    return Season::Winter;
}

void SkySystem::changeWeatherInstantly(int presetIndex) {
    if (presetIndex < 0 || presetIndex >= kWeatherPresetCount) {
        world().log().write(LogLevel::Warning,
                            format("SkySystem: no weather preset {0}; the weather stays", presetIndex), this);
        return;
    }
    m_weather = static_cast<WeatherPreset>(presetIndex);
    const WeatherTarget& target = kPresets[presetIndex];
    // The amounts are set along with the preset, so advanceWeather finds nothing left to blend.
    m_clouds = target.clouds;
    m_rain = target.rain;
    m_snow = target.snow;
    m_hoursToWeatherChange = weatherChangeHours;
}

Camera* SkySystem::camera() const {
    if (Camera* set = m_camera.get()) return set;
    return Camera::main();
}

void SkySystem::refreshInstances() {
    // Cleared first, so that the handle does not keep an old light when the child is gone.
    m_sunLight = nullptr;
    if (Transform* child = transform().find(kSunLightName)) m_sunLight = child->object().getComponent<Light>();
}

float SkySystem::sunElevationDegrees() const {
    const Vec3 toSun = directionToSun(m_secondsOfDay / 3600.0, m_dayOfYear, latitude);
    // The height of a unit vector is the sine of its elevation. The clamp matters because a value
    // rounded just past 1 would make asin return NaN.
    return std::asin(std::clamp(toSun.y, -1.0f, 1.0f)) * math::kRad2Deg;
}

// Negated because the light travels from the sun to the ground.
Vec3 SkySystem::sunDirection() const { return -directionToSun(m_secondsOfDay / 3600.0, m_dayOfYear, latitude); }

// Clouds are left out because overcast does not touch the light's colour.
Color SkySystem::sunColor() const { return skyLookAt(sunElevationDegrees()).light; }

float SkySystem::sunIntensity() const { return overcast(skyLookAt(sunElevationDegrees()), m_clouds).lightIntensity; }

Color SkySystem::ambientColor() const { return overcast(skyLookAt(sunElevationDegrees()), m_clouds).ambient; }
Color SkySystem::skyTopColor() const { return overcast(skyLookAt(sunElevationDegrees()), m_clouds).top; }
Color SkySystem::skyHorizonColor() const { return overcast(skyLookAt(sunElevationDegrees()), m_clouds).horizon; }
Color SkySystem::fogColor() const { return skyHorizonColor(); }

// Uses the blended amounts, so fog thickens gradually as the weather changes. Full rain under a
// high sun gives 0.0035 + 0.002 + 0.008 = 0.0135.
float SkySystem::fogDensity() const {
    // Falling rain and snow close the view in more than clouds do.
    return skyLookAt(sunElevationDegrees()).fogDensity + 0.002f * m_clouds + 0.008f * m_rain + 0.012f * m_snow;
}

void SkySystem::onCreate() {
    m_hoursToWeatherChange = weatherChangeHours;
    refreshInstances();
    // A light already present under the expected name is used as it is, keeping its own type and
    // shadow settings.
    if (m_sunLight) return;
    SceneObject& sun = world().createObject(kSunLightName, &transform());
    auto& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = LightShadows::Soft;
    m_sunLight = light;
}

void SkySystem::onEnable() { liveSkies().push_back({&world(), Ref<SkySystem>(this)}); }

void SkySystem::onDisable() {
    // Compares the handles and not the worlds, so other skies of the same world stay listed.
    std::erase_if(liveSkies(), [this](const LiveSky& live) { return live.sky.get() == this; });
}

void SkySystem::onFrame() {
    const float delta = world().time().delta;
    // With the clock stopped the countdown to the next weather stands still too, as advanceClock
    // is what lowers it. Blending towards the current preset goes on.
    if (timeProgress && dayLengthMinutes > 0.0f) {
        // To the millisecond, so that a length such as 1/60 minute (not exact
        // as a float) moves the clock by whole seconds.
        const double minutes = std::max(dayLengthMinutes, kShortestDayMinutes);
        const double daySeconds = std::round(minutes * 60000.0) / 1000.0;
        // A day of 24 minutes lasts 1440 seconds, so each scaled second moves the clock by 60.
        advanceClock(delta * kSecondsPerDay / daySeconds);
    }
    advanceWeather(delta);
}

void SkySystem::onAfterFrame() {
    followTarget();
    applyToLight();
}

void SkySystem::advanceClock(double seconds) {
    m_secondsOfDay += seconds;
    // Counted in hours of the sky's own clock, so a faster day also brings faster changes of
    // weather.
    if (weatherUpdate) m_hoursToWeatherChange -= seconds / 3600.0;
    // A loop, since one long step can cross several midnights. From 86100, a step of 600 gives 300
    // on the next day.
    while (m_secondsOfDay >= kSecondsPerDay) {
        m_secondsOfDay -= kSecondsPerDay;
        // Asks for the length of the year at each midnight, so leap years get their extra day even
        // when a step runs across the new year.
        if (++m_dayOfYear >= daysInYear(m_year)) {
            m_dayOfYear = 0;
            ++m_year;
        }
    }
}

void SkySystem::advanceWeather(float delta) {
    // Picked before blending, so the new target takes effect in the same frame.
    if (weatherUpdate && m_hoursToWeatherChange <= 0.0) pickNextWeather();
    const WeatherTarget& target = kPresets[static_cast<int>(m_weather)];
    // The step is the share of a full 0 to 1 change, so smaller changes finish sooner: clear to
    // partly cloudy, 0.35, takes 3.5 seconds.
    const float step = delta / kWeatherBlendSeconds;
    m_clouds = approach(m_clouds, target.clouds, step);
    m_rain = approach(m_rain, target.rain, step);
    m_snow = approach(m_snow, target.snow, step);
}

void SkySystem::pickNextWeather() {
    // Falling weather is snow in winter and rain the rest of the year.
    int next = world().random().range(0, 4);
    if (next == static_cast<int>(WeatherPreset::Rain) && season() == Season::Winter)
        next = static_cast<int>(WeatherPreset::Snow);
    // Changes only the target; the amounts follow in advanceWeather, unlike in
    // changeWeatherInstantly.
    m_weather = static_cast<WeatherPreset>(next);
    // The floor keeps a setting of zero or less from picking new weather each frame.
    m_hoursToWeatherChange = std::max(weatherChangeHours, 0.1f);
}

void SkySystem::followTarget() {
    SceneObject* target = m_followed.get();
    // A followed object comes before the camera. With neither, the sky stays where it is.
    if (!target) {
        Camera* view = camera();
        if (!view) return;
        target = &view->object();
    }
    transform().setPosition(target->transform().position());
}

void SkySystem::applyToLight() {
    Light* light = m_sunLight.get();
    if (!light) return;
    Vec3 direction = sunDirection();
    // With the sun at -10 degrees its light would shine upwards; reversed, it comes from 10
    // degrees above the opposite horizon.
    if (sunElevationDegrees() < kMoonTakesOverDegrees) direction = -direction; // the moon, opposite the sun
    // A look rotation needs an up vector that is not parallel to its direction. Within about 8
    // degrees of vertical, forward takes that place.
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3::forward() : Vec3::up();
    light->transform().setRotation(Quat::lookRotation(direction, up));
    light->color = sunColor();
    light->intensity = sunIntensity();
}

void SkySystem::describe(FieldWriter& out) const {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hour(), minute(), second());
    out.text("time", clock);
    out.integer("dayOfYear", m_dayOfYear);
    out.integer("year", m_year);
    out.text("season", seasonName(season()));
    out.text("weather", weatherName(m_weather));
    out.boolean("timeProgress", timeProgress);
    out.boolean("weatherUpdate", weatherUpdate);
    out.number("particleEmission", particleEmission);
    out.number("rainAmount", m_rain);
    out.number("snowAmount", m_snow);
    out.number("cloudAmount", m_clouds);
    out.number("sunElevation", sunElevationDegrees());
}

} // namespace engine
