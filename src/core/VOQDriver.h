#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/class.hpp>

#include "core/GameConstants.h"

/// The profile of one roster driver, as the driver screens show it. `RealName` is the
/// key of the career standings, so it is unique and never changes once shipped.
struct VOQDriver {
    std::string RealName;                                                    ///< full display name, "Kade Marlow"
    std::string NickName;                                                    ///< shown in quotes beside the name
    std::int32_t Age = 0;                                                    ///< years
    std::int32_t YearsRacing = 0;                                            ///< years
    std::string Hobbies;                                                     ///< free text
    std::string HomeTown;                                                    ///< free text
    GameConstants::Driver DriverRef = GameConstants::Driver::Vostrel_Ember;  ///< the roster value this profile belongs to
};
BOOST_DESCRIBE_STRUCT(VOQDriver, (), (RealName, NickName, Age, YearsRacing, Hobbies, HomeTown, DriverRef))
