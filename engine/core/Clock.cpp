/*
 * Returns the local time or an overridden start date, asking the supplied function for the total
 * elapsed seconds at every call to now().
 */
#include "engine/core/Clock.h"

#include <utility>

namespace engine {

DateTime Clock::now() const {
    if (!m_start) return DateTime::localNow();
    return m_elapsedSeconds ? m_start->addSeconds(m_elapsedSeconds()) : *m_start;
}

void Clock::setOverride(DateTime start, std::function<double()> elapsedSeconds) {
    m_start = start;
    m_elapsedSeconds = std::move(elapsedSeconds);
}

void Clock::clearOverride() {
    m_start.reset();
    m_elapsedSeconds = nullptr;
}

} // namespace engine
