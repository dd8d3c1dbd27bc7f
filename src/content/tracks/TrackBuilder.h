#pragma once

#include <string>

#include "content/tracks/TrackRow.h"
#include "core/GameConstants.h"

namespace platform {
class Scene;
class SceneObject;
class World;
}  // namespace platform

class KALDCarCamera;
class KALDManager;
class KALDManagerVOQAssistant;
class KALDPlaceCars;
class KALDStatistics;
class KALDWPManager;
class TrackManager;

/// Builds a track scene's objects from its row of the track table.
///
/// Below the root (named after the track) it makes: the race root `KALDManager` on the
/// root itself; "WaypointManager" with `KALDWPManager` and its processed data; the lines
/// "RacingLine" (waypoints about `WAYPOINT_SPACING` apart, the last on the first, tagged
/// "LFT" in the corners and "STR" elsewhere), "trackLimitRight" and "trackLimitLeft"
/// (inside the walls); the grid containers "GridPositions" and "GridPositionsRollingStart"
/// with `GRID_SLOTS` childless slots each, two abreast; "Track" with the drawn and
/// solid surface (friction exactly 1), the outer and inner walls, the infield, the
/// ground around and the start line; and "Scenery" with the dressing that only shows
/// (`TrackScenery`). The road and walls are drawn from fewer samples than their solid
/// surfaces keep, which are the same as ever. The low inner wall is solid to well above
/// every car's body (`TrackMeshes::INNER_WALL_SOLID_HEIGHT`), so that no car can ride up
/// over it into the infield.
///
/// The race comes last, in this order: the standings keeper on "Standings", the race
/// camera on "RaceCamera" (both below the root, the keeper's parent), the track manager
/// on "TrackManager" with the flag stand's flag, the times of day ("TimeOfDay", the tyre
/// marks, the dust, the crowd and the `TrackPostProcessor`, see `TrackDressing`), the
/// racing line on "RaceLine", the race assistant on the root, and the grid spawner on
/// "WaypointManager" with the two grid containers.
///
/// Call it from the scene's builder: the waypoint manager publishes the track when the
/// scene's creation steps run, after its data is filled in; the assistant is enabled
/// before the spawner's set-up runs, which places the race's cars from the race settings.
class TrackBuilder {
public:
    static constexpr float WAYPOINT_SPACING = 2.5f;  ///< m along the racing line, about
    static constexpr int GRID_SLOTS = 15;
    static constexpr float GRID_ROW_SPACING = 8.f;     ///< m between rows of a standing start
    static constexpr float GRID_FIRST_ROW = 6.f;       ///< m from the start line back to the first row
    static constexpr float GRID_SIDE_OFFSET = 2.8f;    ///< m either side of the centreline
    static constexpr float ROLLING_FIRST_ROW = 110.f;  ///< m before the line: cars roll 5 s at up to 20 m/s
    static constexpr float ROLLING_ROW_SPACING = 10.f;
    static constexpr float TRACK_FRICTION = 1.f;
    static constexpr float WALL_FRICTION = 0.15f;
    /// The walls' layer: the cars' wheels stand on everything but the walls, so a car
    /// leaning on a wall slides along it instead of climbing it on its wheels.
    static constexpr int WALL_LAYER = 9;

    /// What `Build` made; null members when the build failed.
    struct Built {
        platform::SceneObject* root = nullptr;
        KALDManager* raceRoot = nullptr;
        KALDWPManager* waypointManager = nullptr;
        platform::SceneObject* gridPositions = nullptr;
        platform::SceneObject* gridPositionsRollingStart = nullptr;
        platform::SceneObject* surface = nullptr;
        KALDStatistics* standings = nullptr;
        KALDCarCamera* camera = nullptr;
        TrackManager* trackManager = nullptr;
        KALDManagerVOQAssistant* assistant = nullptr;
        KALDPlaceCars* spawner = nullptr;
    };

    /// A top-level object named after `track` in `scene`, with the track below it. When
    /// the track table cannot be read the error is logged and the root stays empty.
    static Built BuildTrackScene(platform::World& world, platform::Scene& scene, GameConstants::Tracks track);
    /// The track of `row` on and below `root`.
    static Built Build(platform::World& world, platform::SceneObject& root, const TrackRow& row);
};
