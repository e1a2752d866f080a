/*
 * Takes the device's time once in onStart, if asked to, and from then on runs by itself: a frame
 * adds scaled time to a fraction, tick carries a whole second into the integer fields, and
 * turnHands derives the rotations from those fields. The hands therefore step with the clock
 * second instead of gliding.
 */
#include "game/events/Clock.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Services.h"

namespace veradell::game {

namespace {

void turn(const engine::Ref<engine::SceneObject>& hand, float degrees) {
    if (hand) hand->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
}

} // namespace

void Clock::onStart() {
    if (realTime) {
        const engine::DateTime now = engine::Device::now();
        hour = now.hour;
        minutes = now.minute;
        seconds = now.second;
    }
    turnHands();
}

void Clock::onFrame() {
    msecs += engine::Time::delta() * clockSpeed;
    if (msecs >= 1.0f) {
        msecs -= 1.0f;
        tick();
    }
    turnHands();
}

void Clock::tick() {
    if (++seconds < 60) return;
    seconds = 0;
    if (++minutes < 60) return;
    minutes = 0;
    // The carry ripples in one call: 23:59:59 becomes 0:00:00.
    if (++hour == 24) hour = 0;
}

void Clock::turnHands() {
    turn(pointerSeconds, secondsAngle());
    turn(pointerMinutes, minutesAngle());
    // At 15:30 hoursAngle gives 465 degrees, the same pose as 105, so hour needs no reduction to
    // twelve.
    turn(pointerHours, hoursAngle());
}

void Clock::describe(engine::FieldWriter& out) const {
    out.integer("hour", hour);
    out.integer("minutes", minutes);
    out.integer("seconds", seconds);
    out.number("clockSpeed", clockSpeed);
}

} // namespace veradell::game
