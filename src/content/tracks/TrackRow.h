#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

/// One stretch of a track's centreline: a straight, or a turn to the left.
struct TrackSegment {
    bool isTurn = false;
    float length = 0.f;   ///< m along the centreline, of a straight
    float degrees = 0.f;  ///< of a turn: heading change to the left
    float radius = 0.f;   ///< m, of a turn: centreline radius
    float bank = 0.f;     ///< degrees, the outside high; a straight takes the track's `straightBank`
};

/// One track as the track table describes it. The start line lies at the start of the
/// first segment, and the segments run anticlockwise seen from above.
struct TrackRow {
    std::string name;  ///< a `GameConstants::Tracks` name, also the track scene's name
    std::string style;
    float width = 18.f;            ///< m between the walls
    float straightBank = 4.f;      ///< degrees
    float wallHeight = 1.2f;       ///< m, outer wall above the surface
    float innerWallHeight = 0.7f;  ///< m, inner wall above the surface
    float lineOnStraights = 0.4f;  ///< racing line across the usable width: -1 inside limit, 1 outside
    float lineInTurns = -0.2f;
    platform::Color clay;
    platform::Color infield;
    platform::Color wall;
    platform::Color outfield;
    std::vector<TrackSegment> segments;
};
