#pragma once

#include <boost/describe/enum.hpp>

namespace VOQ::Util {

/// Which backend environment the game talks to.
enum class EnvironmentName { Live = 0, Staging = 1, Dev = 2, DevCustom1 = 3, DevCustom2 = 4, DevCustom3 = 5, QA = 6 };
BOOST_DESCRIBE_ENUM(EnvironmentName, Live, Staging, Dev, DevCustom1, DevCustom2, DevCustom3, QA)

}  // namespace VOQ::Util
