#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/// A parameter value of an analytics event: a text, or a whole number.
using AnalyticsValue = std::variant<std::string, std::int64_t>;
/// An event's parameters by name, in the order they are reported.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;
