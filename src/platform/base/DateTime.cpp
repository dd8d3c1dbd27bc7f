#include "platform/base/DateTime.h"

#include <ctime>

namespace platform {

DateTime DateTime::Now() {
    return FromTimePoint(std::chrono::system_clock::now(), true);
}

DateTime DateTime::UtcNow() {
    return FromTimePoint(std::chrono::system_clock::now(), false);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point when, bool local) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(when);
    const std::time_t time = system_clock::to_time_t(seconds);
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
    result.nanosecond = static_cast<int>(duration_cast<nanoseconds>(when - seconds).count());
    result.utcOffsetMinutes = local ? static_cast<int>(broken.tm_gmtoff / 60) : 0;
    return result;
}

int DateTime::DayOfWeek() const {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static constexpr int MONTH_OFFSETS[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    const int m = (month >= 1 && month <= 12) ? month : 1;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + MONTH_OFFSETS[m - 1] + day) % 7;
    return weekday < 0 ? weekday + 7 : weekday;
}

}  // namespace platform
