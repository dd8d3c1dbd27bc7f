#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

/// A marker on a racing-line waypoint that carries the crest radius there for the
/// track pre-processing.
class KALDSpeedLimits : public platform::Component {
public:
    std::int32_t myWP = 0;
    std::int32_t totalWP = 0;
    float hillRadius = platform::math::MAX_FLOAT;  ///< m; the largest float: no crest

    float getHillRadius() const { return hillRadius; }
};
