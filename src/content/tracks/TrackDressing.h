#pragma once

#include "content/tracks/TrackScenery.h"

namespace platform {
class SceneObject;
class World;
}  // namespace platform

class TrackPostProcessor;
struct TrackRow;

/// A track scene's times of day: below "TimeOfDay" one group of lights per time (the sun
/// by day and at sunset, moonlight and the floodlights at night, the floodlights already
/// burning at sunset), the venue's sky and air for each, the tyre marks and the dust with
/// their colours per time, and the `TrackPostProcessor` that switches to the race's time
/// on the scene's first frame. Also the crowd's sound at the main grandstand.
class TrackDressing {
public:
    static constexpr float DAY_SUN_HEIGHT = 50.f;     ///< degrees above the horizon
    static constexpr float SUNSET_SUN_HEIGHT = 10.f;  ///< degrees above the horizon

    static TrackPostProcessor& Build(platform::World& world, platform::SceneObject& root, const TrackRow& row,
                                     const TrackScenery::Built& scenery);
};
