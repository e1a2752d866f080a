/*
 * Compares the device's date with the window once, at creation. Inside the window the group stays
 * and its spawner is armed through a delayed routine; outside it the whole object is destroyed,
 * this component included.
 */
#include "game/events/EventController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/platform/Services.h"
#include "game/events/EventCalendar.h"

namespace veradell::game {

void EventController::onCreate() {
    // Returns before any date is read, so the weather change is skipped too.
    if (isDevMode) {
        generateSoon();
        return;
    }
    const engine::DateTime now = engine::Device::now();
    if (end.empty()) return;
    // Both days take the current year, so start must not fall later in the year than end.
    const auto from = EventCalendar::windowDay(now.year, start, "00:00:00");
    const auto to = EventCalendar::windowDay(now.year, end, "23:59:59");
    if (!from || !to) {
        engine::Log::error(object().path() + ": EventController's " + (from ? "end" : "start") + " \"" +
                               (from ? end : start) + "\" is not a day written month/day; the group stays closed",
                           this);
        return;
    }
    // The upper bound is exclusive: 23:59:58 on the last day is inside, 23:59:59 is not.
    if (*from <= now && now < *to) {
        generateSoon();
        if (engine::SkySystem* sky = engine::SkySystem::find(world()); sky && season == 4)
            sky->changeWeatherInstantly(4);
        return;
    }
    world().destroy(object());
}

void EventController::generateSoon() {
    if (NPCManagerv2) startRoutine(WaitToGenerate(2.0f));
}

engine::Routine EventController::WaitToGenerate(float time) {
    co_await engine::wait::seconds(time);
    // Tested again because the reference may have been cleared during the wait.
    if (NPCManagerv2) NPCManagerv2->setEnabled(true);
}

void EventController::describe(engine::FieldWriter& out) const {
    out.text("start", start);
    out.text("end", end);
    out.boolean("isDevMode", isDevMode);
    out.integer("season", season);
}

} // namespace veradell::game
