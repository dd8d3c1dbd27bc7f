#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/class.hpp>

#include "ai/DriversSettings.h"
#include "platform/math/Math.h"

/// One entry of a race's AI roster: which car template, which driver, number, colour and
/// grid slot, and optionally a tuning set of its own. Each entry holds its own tuning set
/// by value, so changing one entry's set never changes another's or the race's.
struct AICarsDrivers {
    std::string car;                               ///< name of the car template to spawn
    std::string driverName;                        ///< driver name given to the car
    std::string carNumber;                         ///< car number text
    bool randomCarNumber = false;                  ///< the spawner gives a random free number instead of `carNumber`
    platform::Color carColor{1.f, 1.f, 1.f, 1.f};  ///< body colour
    std::int32_t gridPosNumber = 0;                ///< grid slot, 0-based
    bool useOwnSettings = false;                   ///< the car is tuned from `driverSettings`, not from the race's set
    bool showSettings = false;                     ///< editor display only
    DriversSettings driverSettings;                ///< this entry's tuning set
};
BOOST_DESCRIBE_STRUCT(AICarsDrivers, (),
                      (car, driverName, carNumber, randomCarNumber, carColor, gridPosNumber, useOwnSettings, showSettings, driverSettings))
