#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "race/KALDManagerTypes.h"

namespace platform {
class BoxCollider;
class SceneObject;
}  // namespace platform

class KALDCarControllerAI;
class KALDCheckPoints;
class KALDPlaceMarkers;
class KALDStatistics;
class KALDWPManager;

/// The race root of a track scene: the component on the top object of the race
/// hierarchy, below which the waypoint manager with the grid spawner and the standings
/// keeper sit. It holds the race mode, every car in the race, the records of alternative
/// routes and the scene's waypoint manager.
///
/// Others find it through `Instance()`, or as the root on the top object of their own
/// hierarchy. A root registers itself when created, replacing any earlier one; on its
/// first frame it drops the settings of the modes it does not run.
class KALDManager : public platform::Component {
public:
    using RaceModes = KALDManagerTypes::RaceModes;

    /// One alternative route: its waypoint containers and processed per-waypoint data,
    /// laid out as the waypoint manager's, and where it leaves and rejoins the main track.
    struct KALDSubTrackData {
        using Objects = std::vector<platform::Handle<platform::SceneObject>>;

        std::int32_t numSegments = 1000;
        platform::Handle<platform::SceneObject> trackCenterContainer;
        platform::Handle<platform::SceneObject> racingLine;
        platform::Handle<platform::SceneObject> trackCenter;
        platform::Handle<platform::SceneObject> waypointContainer;
        platform::Handle<platform::SceneObject> trackRightContainer;
        platform::Handle<platform::SceneObject> trackLeftContainer;
        platform::Handle<platform::SceneObject> subTrackContainer;
        platform::Handle<platform::SceneObject> checkPointsContainer;
        std::vector<float> SegmentDistanceFromStart1;     ///< m from the start, per waypoint
        std::vector<float> radius1;                       ///< m, turn radius per waypoint
        std::vector<float> radiusHill1;                   ///< m, crest radius per waypoint
        std::vector<float> radiusPit1;                    ///< m, per pit waypoint
        std::vector<float> bankedAngle1;                  ///< degrees, per waypoint
        std::vector<std::int32_t> currentWaypointLeft1;   ///< facing left-limit waypoint
        std::vector<std::int32_t> currentWaypointRight1;  ///< facing right-limit waypoint
        bool processAllData = false;
        bool dataNotProcessed = true;
        Objects waypointsSerialized;
        Objects waypointsRightSerialized;
        Objects waypointsLeftSerialized;
        Objects waypointsPitsSerialized;
        std::int32_t mainTrackInitialWaypoint = 0;  ///< where the route leaves the main track
        std::int32_t mainTrackEndWaypoint = 0;      ///< where it rejoins it
        bool isMainTrack = false;
        std::int32_t myMainTrackInitial = 0;  ///< the track the route leaves
        std::int32_t myMainTrackEnd = 0;      ///< the track it rejoins
        platform::Color redLineColor{1.f, 0.f, 0.f, 1.f};
        platform::Color trackLimitsColor{1.f, 0.9215686f, 0.01568628f, 1.f};
        bool isOpen = true;
        float totalSubTrackDisance = 0.f;            ///< m
        float avarageRadiusForSpeedSubTrack = 0.f;   ///< m, mean turn radius of the route
        float avarageRadiusForSpeedMainTrack = 0.f;  ///< m, of the main-track stretch it replaces
        std::int32_t myRealMainTrackInitialWaypoint = 0;
        std::int32_t myRealMainTrackEndWaypoint = 0;
        float myTotalDistance = 0.f;  ///< m, a lap that takes this route
        platform::Handle<platform::BoxCollider> myEntrance;
        std::int32_t myEntrancePlace = 0;
        std::int32_t copEntranceWP = 0;
        std::int32_t myEntranceWP = 0;
        std::vector<platform::Handle<KALDCheckPoints>> checkPoints;
    };

    // Track-authoring settings have no place here: no editor runs inside the game.
    // clang-format off
    float roadWidth = 0.f;                                   ///< m; nothing reads it
    platform::Handle<KALDWPManager> waypointsManager;        ///< the scene's waypoint manager
    std::vector<platform::Handle<platform::Object>> logos;  ///< scene data; nothing reads it
    platform::Handle<KALDPlaceMarkers> script;               ///< nothing reads it
    std::vector<platform::Handle<platform::BoxCollider>> pitEntranceExit;  ///< scene data; nothing reads it
    platform::Handle<KALDStatistics> stadistics;             ///< scene data; nothing reads it
    platform::Handle<platform::SceneObject> markersContainer;  ///< scene data; nothing reads it
    std::vector<KALDSubTrackData> mainManager;               ///< the alternative routes
    RaceModes raceModes = RaceModes::Circuit;                ///< written by the grid spawner
    bool lastManStandingIsByTime = false;                    ///< kept only in a last-man-standing race
    float lastManStandingCounterTime = 25.f;                 ///< s
    std::vector<platform::Handle<KALDCarControllerAI>> OpponentsVar;  ///< every car in the race, in the order added
    float checkPointStartTime = 50.f;                        ///< s; -1 unless the race runs checkpoints
    // clang-format on

    /// The registered root; when none is (or it was destroyed), the first root found in
    /// the loaded scenes becomes the registered one. Null without any.
    static KALDManager* Instance();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    static inline platform::Handle<KALDManager> instance_;
};
