#pragma once

#include <cstdint>

namespace platform {

/// A moment of the calendar, broken down in local time (or UTC where a caller says so).
struct DateTime {
    int year = 1;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59 (60 on a leap second)
    int nanosecond = 0;
    int utcOffsetMinutes = 0;  ///< local time minus UTC

    static DateTime Now();
    static DateTime UtcNow();
    /// The moment `unixSeconds` (+ `nanosecond`) after 1970-01-01 00:00 UTC, broken down in
    /// local time or in UTC.
    static DateTime FromUnixTime(std::int64_t unixSeconds, int nanosecond = 0, bool local = true);

    /// 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace platform
