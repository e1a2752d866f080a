/*
 * Polls the sky's hour each frame and passes a change of lamp state on to the CityManager, which
 * it also tells at the start to dress for the season.
 */
#include "game/events/CityManagerSchedule.h"

#include "engine/core/FieldWriter.h"
#include "engine/kits/SkySystem.h"
#include "game/events/CityManager.h"

namespace veradell::game {

bool CityManagerSchedule::lampsOnAt(int hour) const {
    if (lampsOnHour <= lampsOffHour) return hour >= lampsOnHour && hour < lampsOffHour;
    // With 19 and 7 the span crosses midnight: hours 23 and 3 are lit, 7 is not.
    return hour >= lampsOnHour || hour < lampsOffHour;
}

void CityManagerSchedule::onStart() {
    if (city) city->SetSeason();
}

void CityManagerSchedule::onFrame() {
    const engine::SkySystem* sky = engine::SkySystem::find(world());
    if (!city || !sky) return;
    const int lit = lampsOnAt(sky->hour()) ? 1 : 0;
    // The initial -1 equals neither state, so the first frame with a city and a sky switches the
    // lamps.
    if (lit == m_lit) return;
    m_lit = lit;
    city->TurnLigth(lit == 1);
}

void CityManagerSchedule::describe(engine::FieldWriter& out) const {
    out.integer("lampsOnHour", lampsOnHour);
    out.integer("lampsOffHour", lampsOffHour);
}

} // namespace veradell::game
