#pragma once

#include <string>
#include <string_view>

#include "core/AnalyticsData.h"
#include "core/AnalyticsResult.h"

/// The device's analytics facility: takes one custom event with its parameters
/// (`data` null for none) and says how it took it. Main thread only.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual AnalyticsResult SendCustomEvent(std::string_view eventName, const AnalyticsData* data) = 0;
    /// The platform's name, as reports of events it does not send give it.
    virtual std::string PlatformName() const = 0;
};
