#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

/// Types the AI driver shares with its tuning records; the driver takes them over, so
/// they read as `KALDCarControllerAI::SubTrackChooseModes`.
struct KALDCarControllerAITypes {
    /// How a car picks among the sub-tracks where the racing line splits.
    enum class SubTrackChooseModes : std::int32_t { Randomly = 0, Fastest = 1, Shortest = 2, Fastest_and_Shortest = 3, All = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(SubTrackChooseModes, Randomly, Fastest, Shortest, Fastest_and_Shortest, All)
};
