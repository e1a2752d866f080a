/*
 * Stateless date lookups that turn a month, a date or a piece of month/day text into what a caller
 * can compare or load.
 */
#include "game/events/EventCalendar.h"

namespace veradell::game::EventCalendar {

std::string_view seasonalScene(int month) {
    switch (month) {
    case 2: return "ValentinDay";
    case 9: return "Mexico";
    case 10: return "Halloween";
    case 11: return "DiadeMuertos";
    case 12: return "Christmas";
    default: return {};
    }
}

// dayOfYear counts from 1, so 1 February gives 31.
int dayCount(const engine::DateTime& date) { return date.dayOfYear() - 1; }

std::optional<engine::DateTime> windowDay(int year, std::string_view monthDay, std::string_view timeOfDay) {
    // Year 2024 with "10/25" and "23:59:59" is parsed as "2024/10/25 23:59:59".
    return engine::DateTime::parse(std::to_string(year) + "/" + std::string(monthDay) + " " + std::string(timeOfDay));
}

} // namespace veradell::game::EventCalendar
