/*
 * Tests the device's date once, on start, and hides the object if the day does not qualify. It
 * does not check again, so an object still running past midnight keeps the state it was given.
 */
#include "game/events/EventDay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Services.h"

namespace veradell::game {

bool EventDay::showsOn(const engine::DateTime& date) {
    // The numbers assume that dayOfWeek counts from Sunday.
    constexpr int kSunday = 0;
    constexpr int kSaturday = 6;
    const int weekday = date.dayOfWeek();
    return weekday == kSaturday || weekday == kSunday || (date.month == 11 && date.day == 1);
}

void EventDay::onStart() {
    const engine::DateTime today = engine::Device::now();
    engine::Log::info(today.weekdayName() + " " + std::to_string(today.dayOfYear()) + " " +
                      std::to_string(today.month) + " " + std::to_string(today.day));
    if (!showsOn(today)) object().setActive(false);
}

} // namespace veradell::game
