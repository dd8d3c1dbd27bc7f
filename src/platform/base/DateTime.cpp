/*
 * Turns clock readings or Unix seconds into calendar fields, and finds the weekday of a date. Now
 * and UtcNow go through FromClock, which splits the system time into whole seconds and a remainder
 * for FromUnixTime to break down.
 */
#include "platform/base/DateTime.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

DateTime FromClock(bool local) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Rounding down rather than toward zero keeps the remainder from going negative, even for a
    // clock set before 1970.
    const auto seconds = floor<std::chrono::seconds>(now);
    return DateTime::FromUnixTime(seconds.time_since_epoch().count(), static_cast<int>(duration_cast<nanoseconds>(now - seconds).count()),
                                  local);
}

}  // namespace

DateTime DateTime::Now() {
    return FromClock(true);
}

DateTime DateTime::UtcNow() {
    return FromClock(false);
}

DateTime DateTime::FromUnixTime(std::int64_t unixSeconds, int nanosecond, bool local) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm broken{};
    if (local)
        localtime_r(&time, &broken);
    else
        gmtime_r(&time, &broken);
    DateTime result;
    result.year = broken.tm_year + 1900;
    result.month = broken.tm_mon + 1;
    result.day = broken.tm_mday;
    result.hour = broken.tm_hour;
    result.minute = broken.tm_min;
    result.second = broken.tm_sec;
    result.nanosecond = nanosecond;
    // tm_gmtoff is in seconds east of UTC, so 19800 becomes 330.
    result.utcOffsetMinutes = local ? static_cast<int>(broken.tm_gmtoff / 60) : 0;
    return result;
}

int DateTime::DayOfWeek() const {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static constexpr int MONTH_OFFSETS[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, so that a leap day comes last.
    // 2024-02-29 sums 2023 + 505 - 20 + 5 + 3 + 29 = 2545, which leaves 4, a Thursday.
    const int y = month < 3 ? year - 1 : year;
    const int m = (month >= 1 && month <= 12) ? month : 1;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + MONTH_OFFSETS[m - 1] + day) % 7;
    return weekday < 0 ? weekday + 7 : weekday;
}

}  // namespace platform
