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
    static constexpr const char* HORIZONS[] = {"hills", "pines", "mountains", "plains", "industry", "gums", "towers", "city"};

    std::string name;  ///< a `GameConstants::Tracks` name, also the track scene's name
    std::string style;
    float width = 18.f;            ///< m between the walls
    float straightBank = 4.f;      ///< degrees
    float wallHeight = 1.2f;       ///< m, outer wall above the surface
    float innerWallHeight = 0.7f;  ///< m, inner wall above the surface as drawn; cars meet a taller one
    float lineOnStraights = 0.4f;  ///< racing line across the usable width: -1 inside limit, 1 outside
    float lineInTurns = -0.2f;
    platform::Color clay;
    platform::Color infield;
    platform::Color wall;
    platform::Color outfield;
    /// What stands beyond the track: one of `TrackRow::HORIZONS`.
    std::string horizon = "hills";
    platform::Color haze{0.76f, 0.84f, 0.92f, 1.f};      ///< the day sky at the horizon
    platform::Color glow{1.f, 0.62f, 0.4f, 1.f};         ///< the sunset sky at the horizon
    platform::Color nightSky{0.08f, 0.09f, 0.16f, 1.f};  ///< the night sky at the horizon
    float sunHeading = 140.f;                            ///< degrees from +z towards +x, where the sun stands
    float clouds = 0.2f;                                 ///< 0..1 of the day sky under cloud
    std::vector<TrackSegment> segments;
};
