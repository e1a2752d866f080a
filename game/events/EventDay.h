#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace veradell::game {

// Shows its object only on Saturdays, Sundays and 1 November.
class EventDay : public engine::ComponentOf<EventDay> {
public:
    void onStart() override;

    // Whether the object shows on that date, whatever the device's language.
    static bool showsOn(const engine::DateTime& date);
};

} // namespace veradell::game
