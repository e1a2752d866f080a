#pragma once

#include "engine/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace veradell::game::EventCalendar {

// The scene added on top of the main scene on a listed birthday.
inline constexpr std::string_view kBirthdayScene = "Birthday";

// The seasonal scene of a month (1 to 12); empty for a month without one.
std::string_view seasonalScene(int month);

// Whole days from 1 January 00:00 of the date's year: 0 on 1 January.
int dayCount(const engine::DateTime& date);

// A window's day, "month/day", in `year` at the given time of day, read the
// same on every device; nullopt when it is no such day.
std::optional<engine::DateTime> windowDay(int year, std::string_view monthDay, std::string_view timeOfDay);

} // namespace veradell::game::EventCalendar
