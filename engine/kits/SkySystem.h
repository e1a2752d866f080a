#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

#include <string>

namespace engine {

class Camera;
class Light;
class SceneObject;

enum class Season { Spring, Summer, Autumn, Winter };

enum class WeatherPreset { Clear = 0, PartlyCloudy = 1, Cloudy = 2, Rain = 3, Snow = 4 };

// The sky over a scene: a clock (time of day, day of year, year), the sun
// and moon it puts in the sky, the weather and the colours the renderer
// paints with. It lives on a sky object and drives the directional light on
// that object's child named "Directional Light", making one when there is
// none. The sky object stays on the followed object (else on its camera's),
// so rain and snow fall around it.
//
// Days are counted from 0: 1 January is day 0, 31 December day 364 (365 in a
// leap year). The clock runs on scaled time while timeProgress is on;
// passing midnight moves to the next day, and past the year's last day to
// day 0 of the next year.
class SkySystem : public ComponentOf<SkySystem> {
public:
    static constexpr int kWeatherPresetCount = 5;
    static constexpr const char* kSunLightName = "Directional Light";

    // The clock runs (time of day advances) while on.
    bool timeProgress = true;
    // Minutes of scaled time a whole day takes, at least one second (1/60);
    // 0 or less holds the clock.
    float dayLengthMinutes = 24.0f;
    // While on, every weatherChangeHours of the clock a preset is drawn at
    // random (snow in place of rain in winter) and blended to over ten
    // seconds; changeWeatherInstantly starts the interval again.
    bool weatherUpdate = false;
    float weatherChangeHours = 3.0f;
    // Global amount of rain and snow particles, 0..1 (the weather-effects
    // setting); drawing clamps it to that range.
    float particleEmission = 1.0f;
    // Where on Earth the sun is seen from, in degrees north.
    float latitude = 20.0f;

    // The enabled sky of an active object in `world` (the newest enabled when
    // there are several), else null.
    static SkySystem* find(World& world);

    // Hours 0..23, minutes and seconds 0..59; 24:00:00 is midnight (00:00:00
    // of the same day). Anything else is logged and ignored: returns false.
    bool setTime(int hours, int minutes, int seconds);
    int hour() const;
    int minute() const;
    int second() const;
    // 0 up to (not including) 24.
    float timeOfDayHours() const { return static_cast<float>(m_secondsOfDay / 3600.0); }

    // 0 .. days in the year - 1; out of range is logged and ignored.
    bool setDayOfYear(int day);
    int dayOfYear() const { return m_dayOfYear; }
    // A year too short for the day set moves the day to its last day.
    void setYear(int year);
    int year() const { return m_year; }
    // Northern hemisphere: spring from 20 March, summer from 21 June, autumn
    // from 22 September, winter from 21 December.
    Season season() const;

    // A preset index out of 0..kWeatherPresetCount-1 is logged and ignored.
    void changeWeatherInstantly(int presetIndex);
    WeatherPreset weather() const { return m_weather; }

    void setFollowed(Ref<SceneObject> followed) { m_followed = std::move(followed); }
    Ref<SceneObject> followed() const { return m_followed; }
    void setCamera(Ref<Camera> camera) { m_camera = std::move(camera); }
    // The camera set, else the scene's main camera (null when there is none).
    Camera* camera() const;
    // Finds the sun light again (after the scene under the sky changed).
    void refreshInstances();

    // What the renderer paints with, for the current time and weather.
    // The direction the sun's light travels (from the sun down), unit length.
    Vec3 sunDirection() const;
    // Above the horizon: the sun, else the moon.
    Color sunColor() const;
    float sunIntensity() const;
    Color ambientColor() const;
    Color skyTopColor() const;
    Color skyHorizonColor() const;
    Color fogColor() const;
    // Exponential fog density per metre.
    float fogDensity() const;
    // 0..1, before particleEmission.
    float rainAmount() const { return m_rain; }
    float snowAmount() const { return m_snow; }
    float cloudAmount() const { return m_clouds; }
    // Sun's height above the horizon in degrees (negative below).
    float sunElevationDegrees() const;

    Ref<Light> sunLight() const { return m_sunLight; }

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onAfterFrame() override;

private:
    void advanceClock(double seconds);
    void advanceWeather(float delta);
    void pickNextWeather();
    void applyToLight();
    void followTarget();

    double m_secondsOfDay = 12.0 * 3600.0;
    int m_dayOfYear = 171;
    int m_year = 2026;
    WeatherPreset m_weather = WeatherPreset::Clear;
    float m_clouds = 0.0f;
    float m_rain = 0.0f;
    float m_snow = 0.0f;
    double m_hoursToWeatherChange = 0.0;
    Ref<SceneObject> m_followed;
    Ref<Camera> m_camera;
    Ref<Light> m_sunLight;
};

// "Spring", "Summer", "Autumn", "Winter".
const char* seasonName(Season season);
// "Clear", "PartlyCloudy", "Cloudy", "Rain", "Snow".
const char* weatherName(WeatherPreset preset);

} // namespace engine
