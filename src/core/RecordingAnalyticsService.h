#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "core/AnalyticsService.h"

/// The desktop's analytics front: sends nothing anywhere and answers `NotSent`; it
/// keeps the latest `capacity` events in memory, for tests, and logs nothing.
class RecordingAnalyticsService final : public AnalyticsService {
public:
    struct Call {
        std::string eventName;
        std::optional<AnalyticsData> data;
    };

    explicit RecordingAnalyticsService(std::size_t capacity = 64) : capacity_(capacity) {}

    AnalyticsResult SendCustomEvent(std::string_view eventName, const AnalyticsData* data) override;
    std::string PlatformName() const override;

    /// Oldest first.
    const std::deque<Call>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::size_t capacity_;
    std::deque<Call> calls_;
};
