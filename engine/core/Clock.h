#pragma once

#include "engine/core/DateTime.h"

#include <functional>
#include <optional>

namespace engine {

// The game's wall clock. Normally the local time; an override (a fixed start
// date for players and tests) keeps advancing with the given elapsed time.
class Clock {
public:
    DateTime now() const;

    // now() becomes start + elapsedSeconds(). An empty function holds the
    // clock at start.
    void setOverride(DateTime start, std::function<double()> elapsedSeconds);
    void clearOverride();
    bool overridden() const { return m_start.has_value(); }

private:
    std::optional<DateTime> m_start;
    std::function<double()> m_elapsedSeconds;
};

} // namespace engine
