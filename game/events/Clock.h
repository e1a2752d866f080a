#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// An analogue wall clock: keeps its own time from the device's time of day
// (or the scene's, without realTime) on scaled game time, gaining at most
// one clock second a frame, and turns its three hands about their local z.
class Clock : public engine::ComponentOf<Clock> {
public:
    int minutes = 0;
    int hour = 0; // 0..23; the dial shows twelve hours
    int seconds = 0;
    bool realTime = true;
    engine::Ref<engine::SceneObject> pointerSeconds;
    engine::Ref<engine::SceneObject> pointerMinutes;
    engine::Ref<engine::SceneObject> pointerHours;
    float clockSpeed = 1.0f; // clock seconds per second of game time
    float msecs = 0.0f;      // the fraction of the current clock second

    // The hands' turns in degrees about their local z.
    float secondsAngle() const { return static_cast<float>(seconds) * 6.0f; }
    float minutesAngle() const { return static_cast<float>(minutes) * 6.0f; }
    float hoursAngle() const { return static_cast<float>(minutes) * 0.5f + static_cast<float>(hour) * 30.0f; }

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void tick();
    void turnHands();
};

} // namespace veradell::game
