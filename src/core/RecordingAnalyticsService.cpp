/*
 * Keeps a bounded first-in, first-out record of events, dropping the oldest once `capacity_` is
 * reached.
 */
#include "core/RecordingAnalyticsService.h"

#include "platform/device/DeviceInfo.h"

AnalyticsResult RecordingAnalyticsService::SendCustomEvent(std::string_view eventName, const AnalyticsData* data) {
    // Must come first: at zero capacity the next check would pop an empty deque.
    if (capacity_ == 0) return AnalyticsResult::NotSent;
    if (calls_.size() == capacity_) calls_.pop_front();
    calls_.push_back({std::string(eventName), data ? std::optional<AnalyticsData>(*data) : std::nullopt});
    return AnalyticsResult::NotSent;
}

std::string RecordingAnalyticsService::PlatformName() const {
    return platform::DeviceInfo::PlatformName();
}
