/*
 * Checks calendar dates, the signed spans between them and a clock that can be set to a chosen
 * date. Dates are compared as whole values, so a wrong field anywhere fails the case. Parsing and
 * printing are tied together by a round trip, and date arithmetic is tested across month, year and
 * leap day borders. The clock test uses the same arithmetic, since an overridden clock reports its
 * start date plus the elapsed seconds it is given.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Failure messages show dates as text; gtest finds this beside the type.
static void PrintTo(const DateTime& t, std::ostream* os) { *os << t.toString() << "." << t.millisecond; }

} // namespace engine

namespace veradell::test {

using namespace engine;

namespace {

// Milliseconds are fixed at 0, so dates made here match parsed text, which carries whole seconds.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime{year, month, day, hour, minute, second, 0};
}

TEST(DateTime, parseReadsTheGamePatternAndTheIsoFormAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // The slash form takes one or two digits for month, day and time, while the dash form needs
    // two digits and a T. The rejected cases cover days missing from their month, fields one past
    // their range, year 0, short years, mixed separators and text before or after the date.
    const std::vector<Case> cases{
        {"2026/1/6 0:0:0", at(2026, 1, 6)},
        {"2026/12/31 23:59:59", at(2026, 12, 31, 23, 59, 59)},
        {"2026/01/06 07:05:09", at(2026, 1, 6, 7, 5, 9)},
        {"2024/2/29 12:0:0", at(2024, 2, 29, 12)},
        {"2026-12-31T23:59:00", at(2026, 12, 31, 23, 59)},
        {"2026/2/30 0:0:0", std::nullopt},
        {"2025/2/29 0:0:0", std::nullopt},
        {"2026/4/31 0:0:0", std::nullopt},
        {"2026/13/1 0:0:0", std::nullopt},
        {"2026/0/1 0:0:0", std::nullopt},
        {"2026/1/1 24:0:0", std::nullopt},
        {"2026/1/1 0:60:0", std::nullopt},
        {"2026/1/1 0:0:60", std::nullopt},
        {"0000/1/1 0:0:0", std::nullopt},
        {"2026/1/1 0:0:0 extra", std::nullopt},
        {" 2026/1/1 0:0:0", std::nullopt},
        {"2026/1/1", std::nullopt},
        {"2026/001/1 0:0:0", std::nullopt},
        {"26/1/1 0:0:0", std::nullopt},
        {"2026-1-6T00:00:00", std::nullopt},
        {"2026-12-31 23:59:00", std::nullopt},
        {"2026/12-31 23:59:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::parse(c.text), c.expected) << c.text;
    }
}

TEST(DateTime, toStringReadsBackThroughParse) {
    DateTime t = at(2026, 1, 6, 7, 5, 0);
    // Printing pads to two digits, which parse accepts as well as the unpadded form.
    EXPECT_EQ(t.toString(), "2026/01/06 07:05:00");
    EXPECT_EQ(DateTime::parse(t.toString()), t);
}

TEST(DateTime, calendarQueriesCountLeapYears) {
    EXPECT_EQ(at(2024, 12, 31).dayOfYear(), 366);
    EXPECT_EQ(at(2026, 12, 31).dayOfYear(), 365);
    // 31 days of January and 29 of February come before it, so 1 March is day 61 in a leap year.
    EXPECT_EQ(at(2024, 3, 1).dayOfYear(), 61);
    EXPECT_EQ(at(2026, 1, 1).dayOfYear(), 1);
    // Centuries are leap years only when divisible by 400, which 2000 is and 1900 is not.
    EXPECT_TRUE(DateTime::isLeapYear(2000));
    EXPECT_FALSE(DateTime::isLeapYear(1900));
    EXPECT_EQ(DateTime::daysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::daysInMonth(2026, 2), 28);
}

TEST(DateTime, weekdayNamesAreInvariantEnglish) {
    struct Case {
        DateTime date;
        int number;
        const char* name;
    };
    // Numbers run from 0 for Sunday to 6 for Saturday.
    for (const Case& c : {Case{at(2026, 12, 22), 2, "Tuesday"}, Case{at(2026, 1, 4), 0, "Sunday"},
                          Case{at(2000, 1, 1), 6, "Saturday"}, Case{at(2024, 2, 29), 4, "Thursday"}}) {
        EXPECT_EQ(c.date.dayOfWeek(), c.number) << c.date.toString();
        EXPECT_EQ(c.date.weekdayName(), c.name) << c.date.toString();
    }
}

TEST(DateTime, addSecondsCarriesAcrossDaysMonthsAndYearsBothWays) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    // 2024 has 366 days, so adding 365 to 1 January stops at 31 December of the same year. Going
    // back 400 days from 15 June 2026 is 365 to 15 June 2025 and then 35 more to 11 May.
    const std::vector<Case> cases{
        {at(2026, 12, 31, 23, 59, 30), 45, at(2027, 1, 1, 0, 0, 15)},
        {at(2027, 1, 1, 0, 0, 15), -45, at(2026, 12, 31, 23, 59, 30)},
        {at(2024, 2, 28, 23), 3600, at(2024, 2, 29)},
        {at(2026, 3, 1), -1, at(2026, 2, 28, 23, 59, 59)},
        {at(2024, 1, 1), 365 * 86400.0, at(2024, 12, 31)},
        {at(2026, 6, 15, 12), -400 * 86400.0, at(2025, 5, 11, 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.addSeconds(c.seconds), c.to) << c.from.toString() << " + " << c.seconds;
    }
    // The fraction goes into the milliseconds: 1.25 becomes second 1 and millisecond 250.
    DateTime t = at(2026, 1, 1).addSeconds(1.25);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.millisecond, 250);
}

TEST(DateTime, differencesAreSignedSpansThatCompareWithTheDates) {
    DateTime before = at(2026, 12, 31, 23, 59);
    DateTime after = at(2027, 1, 1, 0, 0, 30);
    EXPECT_LT(before, after);
    EXPECT_DOUBLE_EQ((after - before).totalSeconds, 90.0);
    TimeSpan back = before - after;
    // The span is -90 seconds, which splits into -1 minute and -30 seconds. Both parts carry the
    // sign, whereas the total stays a single fractional number.
    EXPECT_EQ(back.minutes(), -1);
    EXPECT_EQ(back.seconds(), -30);
    EXPECT_DOUBLE_EQ(back.totalMinutes(), -1.5);
}

TEST(TimeSpan, componentsTruncateTowardZeroAndKeepTheSign) {
    struct Case {
        double totalSeconds;
        int days, hours, minutes, seconds;
    };
    // -93784 is -(86400 + 2 * 3600 + 3 * 60 + 4), hence -1, -2, -3, -4. Fractions of a second are
    // cut off, so -0.5 gives 0 in each part and not -1.
    const std::vector<Case> cases{
        {-90, 0, 0, -1, -30},   {3723, 0, 1, 2, 3}, {-93784, -1, -2, -3, -4},
        {90061.75, 1, 1, 1, 1}, {-0.5, 0, 0, 0, 0}, {86399, 0, 23, 59, 59},
    };
    for (const Case& c : cases) {
        TimeSpan span{c.totalSeconds};
        EXPECT_EQ(span.days(), c.days) << c.totalSeconds;
        EXPECT_EQ(span.hours(), c.hours) << c.totalSeconds;
        EXPECT_EQ(span.minutes(), c.minutes) << c.totalSeconds;
        EXPECT_EQ(span.seconds(), c.seconds) << c.totalSeconds;
    }
    EXPECT_DOUBLE_EQ(TimeSpan{5400}.totalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan{-43200}.totalDays(), -0.5);
}

TEST(Clock, overrideStartsAtTheGivenDateAndAdvancesWithElapsedTime) {
    Clock clock;
    EXPECT_FALSE(clock.overridden());
    double elapsed = 0;
    // The callback reads elapsed by reference at each query, so the variable must stay alive for
    // as long as the override is used.
    clock.setOverride(at(2026, 12, 31, 23, 59), [&elapsed] { return elapsed; });
    EXPECT_TRUE(clock.overridden());
    EXPECT_EQ(clock.now(), at(2026, 12, 31, 23, 59));
    elapsed = 90;
    // 90 seconds after 23:59 on New Year's Eve is half a minute into the next year.
    EXPECT_EQ(clock.now(), at(2027, 1, 1, 0, 0, 30));
    clock.clearOverride();
    EXPECT_FALSE(clock.overridden());
}

} // namespace
} // namespace veradell::test
