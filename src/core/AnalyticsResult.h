#pragma once

#include <boost/describe/enum.hpp>

/// How an analytics front took an event. `NotSent`: the front only records events on
/// this platform and nothing left the device.
enum class AnalyticsResult { Success, NotSent, NotInitialized, InvalidData, TooManyRequests };
BOOST_DESCRIBE_ENUM(AnalyticsResult, Success, NotSent, NotInitialized, InvalidData, TooManyRequests)
