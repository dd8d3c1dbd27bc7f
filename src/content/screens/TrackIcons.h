#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/tracks/TrackRow.h"
#include "platform/math/Math.h"
#include "platform/widgets/Sprite.h"

namespace platform {
class World;
}

/// Track icons drawn from each track's real centreline, seen from above with the start
/// straight along the bottom running to the right: the road as an anti-aliased stroke
/// in the track's clay, with a chequered start line.
namespace TrackIcons {

enum class Kind {
    Transparent,  ///< the road alone, white so that the image tints it
    Small,        ///< clay road and start line over the infield, for the track tiles
    Big,          ///< the same, larger, for the race setup's track card
};

/// Canvas units of an icon of each kind; textures hold `pixelsPerUnit` pixels per unit.
platform::Vec2 SizeOf(Kind kind);

/// The icon of one track row, or a sprite without texture when the row cannot be traced.
platform::Sprite Draw(const TrackRow& row, Kind kind, float pixelsPerUnit);

/// Adds the three kinds for every track of the table to the world's sprite library as
/// "TrackSelectionIcons{Transparent,Small,Big}/<Track>". Each icon is drawn when a screen
/// first asks for it, once a run (main thread only). A table that cannot be read is
/// logged, and no icon is added.
void RegisterAll(platform::World& world, float pixelsPerUnit);

}  // namespace TrackIcons
