/*
 * Converts between calendar fields and a count of milliseconds since the start of 1970, and reads
 * and writes dates as text. Arithmetic goes through that count: addSeconds() converts to it, adds
 * and converts back, and subtraction takes the difference of two counts. This leaves month lengths
 * and leap years to the chrono calendar.
 */
#include "engine/core/DateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

namespace chr = std::chrono;

constexpr long long millisecondsPerDay = 86'400'000;

// Counts from the first of the month, so January 32 becomes January 1 plus 31 days, which is
// February 1. The month itself does not carry and must be 1 to 12.
chr::sys_days civilDays(int year, int month, int day) {
    // Out-of-range days carry into the next months, which addSeconds relies on.
    return chr::sys_days(chr::year(year) / chr::month(static_cast<unsigned>(month)) / chr::day(1)) + chr::days(day - 1);
}

// 1970/01/02 00:00:01.500 gives 86,400,000 + 1,500 = 86,401,500. The 60LL makes the time part
// 64-bit arithmetic.
long long toEpochMilliseconds(const DateTime& t) {
    long long days = civilDays(t.year, t.month, t.day).time_since_epoch().count();
    return days * millisecondsPerDay + ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

DateTime fromEpochMilliseconds(long long ms) {
    long long days = ms / millisecondsPerDay;
    long long rest = ms % millisecondsPerDay;
    // Division truncates toward zero, so times before 1970 leave a negative rest that must borrow
    // a day. For -1 ms, day 0 and rest -1 become day -1 and rest 86,399,999, which is 1969/12/31
    // 23:59:59.999.
    if (rest < 0) {
        rest += millisecondsPerDay;
        --days;
    }
    chr::year_month_day date{chr::sys_days(chr::days(days))};
    DateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

// Reads a date-time text left to right, one field or separator at a time.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Takes digits greedily up to maxDigits and succeeds if there were at least minDigits. A
    // failed read has still moved the position and written out, so the caller can't retry from the
    // same place.
    bool number(int minDigits, int maxDigits, int& out) {
        int digits = 0;
        int value = 0;
        while (digits < maxDigits && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            value = value * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++digits;
        }
        out = value;
        return digits >= minDigits;
    }

    // A mismatch leaves the position alone, which lets parse() try '/' and then '-' at the same
    // spot.
    bool literal(char c) {
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }

    bool atEnd() const { return m_pos == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The month is checked before the day because the day's limit depends on it.
bool fieldsInRange(const DateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DateTime::daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

} // namespace

// The components drop the fraction of a second first, then divide as integers. 93,784.9 s becomes
// 93,784 and reads as 1 day, 2 hours, 3 minutes and 4 seconds.
int TimeSpan::days() const { return static_cast<int>(static_cast<long long>(std::trunc(totalSeconds)) / 86400); }

int TimeSpan::hours() const { return static_cast<int>(static_cast<long long>(std::trunc(totalSeconds)) / 3600 % 24); }

int TimeSpan::minutes() const { return static_cast<int>(static_cast<long long>(std::trunc(totalSeconds)) / 60 % 60); }

int TimeSpan::seconds() const { return static_cast<int>(static_cast<long long>(std::trunc(totalSeconds)) % 60); }

std::optional<DateTime> DateTime::parse(std::string_view text) {
    DateTime t;
    Reader in(text);
    if (!in.number(4, 4, t.year)) return std::nullopt;
    // Stays false when the year is followed by neither separator, so such text is rejected below.
    bool ok = false;
    if (in.literal('/')) {
        ok = in.number(1, 2, t.month) && in.literal('/') && in.number(1, 2, t.day) && in.literal(' ') &&
             in.number(1, 2, t.hour) && in.literal(':') && in.number(1, 2, t.minute) && in.literal(':') &&
             in.number(1, 2, t.second);
    } else if (in.literal('-')) {
        ok = in.number(2, 2, t.month) && in.literal('-') && in.number(2, 2, t.day) && in.literal('T') &&
             in.number(2, 2, t.hour) && in.literal(':') && in.number(2, 2, t.minute) && in.literal(':') &&
             in.number(2, 2, t.second);
    }
    // The range check catches text of the right shape that names no real date, such as 2026/02/29.
    if (!ok || !in.atEnd() || !fieldsInRange(t)) return std::nullopt;
    return t;
}

DateTime DateTime::localNow() {
    auto now = chr::system_clock::now();
    std::time_t seconds = chr::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same clock reading as the seconds, so the two parts belong to one instant.
    long long ms = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000;
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second shows as 60; keep the fields in range.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
}

bool DateTime::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 here also keeps the array index below within bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

int DateTime::dayOfYear() const {
    // The difference counts from 0, so 1 is added: March 1, 2024 is 60 days after January 1 and
    // gives 61.
    return static_cast<int>((civilDays(year, month, day) - civilDays(year, 1, 1)).count()) + 1;
}

int DateTime::dayOfWeek() const { return static_cast<int>(chr::weekday(civilDays(year, month, day)).c_encoding()); }

std::string DateTime::weekdayName() const {
    static constexpr std::array<const char*, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    return names[dayOfWeek()];
}

DateTime DateTime::addSeconds(double seconds) const {
    // A step under half a millisecond rounds to nothing, so small steps should be summed before
    // they are added, as Clock does by adding the total to a fixed start.
    return fromEpochMilliseconds(toEpochMilliseconds(*this) + std::llround(seconds * 1000.0));
}

TimeSpan DateTime::operator-(const DateTime& other) const {
    return TimeSpan{static_cast<double>(toEpochMilliseconds(*this) - toEpochMilliseconds(other)) / 1000.0};
}

std::string DateTime::toString() const {
    char text[64];
    // Milliseconds are not written, so a time read back with parse() has them at 0.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace engine
