#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class CityManager;

// The town's wiring of its CityManager: dresses the town for the season once
// at start, and lights the lamps from lampsOnHour until lampsOffHour of the
// sky's clock (switching them only when that changes).
class CityManagerSchedule : public engine::ComponentOf<CityManagerSchedule> {
public:
    engine::Ref<CityManager> city;
    int lampsOnHour = 19;
    int lampsOffHour = 7;

    // Whether the lamps burn at that hour of the day (0..23).
    bool lampsOnAt(int hour) const;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    int m_lit = -1; // -1 before the first switch, else 0 off, 1 on
};

} // namespace veradell::game
