#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

/// Types the race root shares with the race settings; the race root takes them over, so
/// they read as `KALDManager::RaceModes`.
struct KALDManagerTypes {
    /// `Circuit` counts laps of a closed track; `Sprint` is one pass from start to finish.
    enum class RaceModes : std::int32_t {
        Circuit = 0,
        LastManStanding = 1,
        CheckPoints = 2,
        CaptureTheFlag = 3,
        SpeedTrap = 4,
        Sprint = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(RaceModes, Circuit, LastManStanding, CheckPoints, CaptureTheFlag, SpeedTrap, Sprint)
};
