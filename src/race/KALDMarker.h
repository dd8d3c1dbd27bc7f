#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

/// A track-authoring marker: a point of a line being laid out, with the offsets and
/// spline control values the authoring tool edits. The race never reads it.
class KALDMarker : public platform::Component {
public:
    platform::Vec2 offset{0.f};
    platform::Vec2 offset2{0.f};
    std::int32_t subtrackIndex = -1;  ///< -1: the main track
    float controlPoint1 = 0.f;
    float controlPoint2 = 0.f;
    platform::Quat backwardsDir{1.f, 0.f, 0.f, 0.f};
    bool bothControlPoints = false;
    bool bothOffsets = false;
};
