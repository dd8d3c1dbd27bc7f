#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Material;
class SceneObject;
class World;
}  // namespace platform

class TrackCenterline;
struct TrackRow;

/// The dressing around a track: sponsor boards on the outer wall, the catch fence above
/// it, the grandstand and its crowd, the light poles, the flag stand, the infield's
/// vehicles and the venue's own horizon. All of it only shows: nothing carries a collider
/// or draws from the world's random numbers, and every piece is a static renderer whose
/// material it shares with its kind, so the renderer merges them into few draws.
class TrackScenery {
public:
    static constexpr float FENCE_HEIGHT = 3.2f;  ///< m above the outer wall
    static constexpr float POLE_HEIGHT = 22.f;   ///< m above the ground
    static constexpr int POLE_COUNT = 8;

    struct Floodlight {
        platform::Vec3 position{0.f};  ///< m, the lamp head
        platform::Vec3 aim{0.f};       ///< unit, where the lamps point
    };

    /// What the time of day works on.
    struct Built {
        platform::SceneObject* root = nullptr;        ///< "Scenery"
        platform::SceneObject* nightLamps = nullptr;  ///< glowing lamp faces and lit windows, off by day
        platform::SceneObject* balloon = nullptr;     ///< a hot-air balloon drifting round the venue, flown by daylight
        std::vector<Floodlight> floodlights;
        std::shared_ptr<platform::Material> signs;  ///< the boards' material, whose atlas the time of day swaps
        std::shared_ptr<platform::Material> flag;   ///< the flag stand's flag
        platform::Vec3 grandstand{0.f};             ///< m, the middle of the main stand
        float lapLength = 0.f;                      ///< m along the centreline
    };

    /// Builds the dressing below a new "Scenery" object of `parent`.
    static Built Build(platform::World& world, platform::SceneObject& parent, const TrackCenterline& line, const TrackRow& row);
};
