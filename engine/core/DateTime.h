#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed length of time. The components are truncated toward zero and keep
// the sign, so -90 s reads as -1 minute and -30 seconds.
struct TimeSpan {
    double totalSeconds = 0;

    int days() const;
    int hours() const;   // within a day: -23..23
    int minutes() const; // within an hour: -59..59
    int seconds() const; // within a minute: -59..59

    double totalDays() const { return totalSeconds / 86400.0; }
    double totalHours() const { return totalSeconds / 3600.0; }
    double totalMinutes() const { return totalSeconds / 60.0; }
};

// A local civil date and time with millisecond resolution; no time zones.
// Fields compare in order, so a later time compares greater.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Reads "yyyy/M/d H:m:s" (one or two digits after the year) or the ISO
    // form "yyyy-MM-ddTHH:mm:ss". Out-of-range fields or extra text give nullopt.
    static std::optional<DateTime> parse(std::string_view text);
    static DateTime localNow();

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    int dayOfYear() const;           // 1..366
    int dayOfWeek() const;           // 0 = Sunday
    std::string weekdayName() const; // invariant English: "Sunday".."Saturday"

    // Rounded to the millisecond; carries across days, months and years.
    DateTime addSeconds(double seconds) const;
    TimeSpan operator-(const DateTime& other) const;

    auto operator<=>(const DateTime&) const = default;

    // "2026/12/31 23:59:00", which parse reads back.
    std::string toString() const;
};

} // namespace engine
