#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Material;
class Mesh;
}  // namespace platform

class KALDCheckPoints;
class KALDManager;
class KALDMarker;

/// The track scene's waypoint data: the racing line, the right and left track limits and
/// the pit line as ordered lists of waypoint objects, and the per-waypoint arrays that the
/// track's authoring step computed from them (distance from the start, turn and crest
/// radii, bank angle, the facing limit waypoint).
///
/// A waypoint's transform is the track's frame there: local z forward in the driving
/// direction, y the road's normal, x to the driver's right. Index 0 of the racing line is
/// the start of the lap; on a closed track the last waypoint lies on the first.
///
/// When created, the manager publishes its lists, arrays and pit settings as class-wide
/// state, so that cars, the AI and the camera read the current track without a reference
/// to it. The published lists and arrays are the instance's own, not copies, and read as
/// empty (null) once the manager that published them is destroyed. A stored line of at most
/// one waypoint is rebuilt from the scene objects named "RacingLine", "trackLimitRight",
/// "trackLimitLeft" and "PitLine_Track" beside the manager. Nothing is computed from the
/// geometry while the game runs; the authoring routines at the end compute the arrays.
class KALDWPManager : public platform::Component {
public:
    using Waypoint = platform::Handle<platform::SceneObject>;
    using Waypoints = std::vector<Waypoint>;

    /// A class-wide reference to one of a manager's lists or arrays, empty once that
    /// manager is gone.
    template <class T>
    class Published {
    public:
        T* Get() const { return owner_ ? target_ : nullptr; }
        T* operator->() const { return Get(); }
        T& operator*() const { return *Get(); }
        explicit operator bool() const { return Get() != nullptr; }
        void Set(KALDWPManager& owner, T& target) {
            owner_ = &owner;
            target_ = &target;
        }
        void Reset() {
            owner_.Reset();
            target_ = nullptr;
        }

    private:
        platform::Handle<KALDWPManager> owner_;
        T* target_ = nullptr;
    };

    static constexpr const char* RACING_LINE_NAME = "RacingLine";
    static constexpr const char* TRACK_LIMIT_RIGHT_NAME = "trackLimitRight";
    static constexpr const char* TRACK_LIMIT_LEFT_NAME = "trackLimitLeft";
    static constexpr const char* PIT_LINE_NAME = "PitLine_Track";
    /// Tags of racing-line waypoint objects in a left-hand and a right-hand curve; any
    /// other tag is a straight.
    static constexpr const char* LEFT_CURVE_TAG = "LFT";
    static constexpr const char* RIGHT_CURVE_TAG = "RGT";
    static constexpr const char* STRAIGHT_TAG = "STR";
    static constexpr const char* DOWNHILL_TEXT = "DOWN";
    static constexpr float trackWidth = 25.f;  ///< m, declared; nothing reads it

    // clang-format off
    bool AutoClose = true;                     ///< the racing line is a closed loop
    bool pitsActive = true;                    ///< the track has a pit lane; its line is published only when set
    std::vector<platform::Handle<platform::SceneObject>> AditionalPointsToShow;  ///< authoring display only
    std::int32_t numSegments = 1000;           ///< racing-line waypoint count; entry numSegments-1 of the distances is the lap
    bool waypointscreated = false;             ///< authoring switch
    bool CalculateBanked = false;              ///< authoring switch: bank angles come from the waypoints' roll
    platform::Handle<platform::SceneObject> trackCenterContainer;  ///< authoring inputs: parents of raw markers
    platform::Handle<platform::SceneObject> waypointContainer;
    platform::Handle<platform::SceneObject> waypointPitsContainer;
    platform::Handle<platform::SceneObject> trackRightContainer;
    platform::Handle<platform::SceneObject> trackLeftContainer;
    platform::Handle<platform::SceneObject> roadCameraPositionContainer;
    std::int32_t pitEntrance1 = 1990;          ///< racing-line index where the pit lane leaves
    std::int32_t pitExit1 = 60;                ///< racing-line index where the pit lane rejoins
    std::int32_t numsegmentsPit1 = 25;         ///< samples of a generated pit path
    float pitoffset1 = 1.5f;                   ///< m, pit boxes to the side of the pit line
    float pitMaxSpeed1 = 10.f;                 ///< m/s, pit-lane speed limit
    std::int32_t pitStopSector1 = 25;          ///< pit-line waypoints around a car's own box
    std::int32_t initalPitNumber_ = 0;         ///< first pit-line index used as a box
    std::int32_t finalPitNumber_ = 0;          ///< last pit-line index used as a box
    std::shared_ptr<platform::Mesh> Marker;    ///< authoring marker display
    std::shared_ptr<platform::Material> MarkerMaterial;
    bool EditMode = false;
    float Height = 0.f;
    std::vector<float> SegmentDistanceFromStart1;  ///< m along the racing line from waypoint 0, per waypoint
    std::vector<float> radius1;                ///< m, horizontal turn radius per waypoint (large on straights)
    std::vector<float> radiusHill1;            ///< m, crest radius per waypoint; the largest float: none
    std::vector<float> radiusPit1;             ///< m, turn radius per pit-line waypoint
    std::vector<float> bankedAngle1;           ///< degrees of road bank per waypoint, in the sense of its roll
    std::vector<std::int32_t> currentWaypointLeft1;   ///< per waypoint: the facing left-limit index
    std::vector<std::int32_t> currentWaypointRight1;  ///< per waypoint: the facing right-limit index
    bool processAllData = false;               ///< authoring switch
    bool dataNotProcessed = true;              ///< cleared by the authoring step
    bool copModeActive = false;                ///< pursuit mode, written by the grid spawner
    Waypoints waypointsSerialized;             ///< the racing line
    Waypoints waypointsRightSerialized;        ///< the right track limit
    Waypoints waypointsLeftSerialized;         ///< the left track limit
    Waypoints waypointsPitsSerialized;         ///< the pit line
    std::int32_t mainTrackInitialWaypoint = 0; ///< sub-track joins; no sub-track is used
    std::int32_t mainTrackEndWaypoint = 0;
    bool isMainTrack = false;
    std::int32_t myMainTrackInitial = 0;
    std::int32_t myMainTrackEnd = 0;
    platform::Handle<platform::SceneObject> trackCenter;
    platform::Handle<platform::SceneObject> racingLine;
    platform::Handle<platform::SceneObject> trackLimitRight;  ///< filled by the limit fallback
    platform::Handle<platform::SceneObject> trackLimitLeft;
    platform::Handle<platform::SceneObject> pitLine;
    platform::Handle<KALDManager> manager;     ///< the race root
    platform::Handle<platform::SceneObject> checkPointsContainer;
    std::vector<platform::Handle<KALDCheckPoints>> checkPoints;
    platform::Handle<platform::SceneObject> defaultCheckPointModel;
    platform::LayerMask dnfLayer = 0;          ///< written by the grid spawner
    bool dnfCarsOnOtherLayer = false;
    float maxHeightDifference = 3.f;           ///< m, declared; nothing reads it
    // clang-format on

    // ---- class-wide state: the current track ----
    static Published<Waypoints> waypoints;
    static Published<Waypoints> waypointsRight;
    static Published<Waypoints> waypointsLeft;
    /// Published only by a track with `pitsActive`; another track leaves it as it was.
    static Published<Waypoints> waypointsPits;
    static Published<std::vector<float>> SegmentDistanceFromStart;
    static Published<std::vector<float>> radius;
    static Published<std::vector<float>> radiusHill;
    static Published<std::vector<float>> radiusPit;
    static Published<std::vector<float>> bankedAngle;
    static Published<std::vector<std::int32_t>> currentWaypointLeft;
    static Published<std::vector<std::int32_t>> currentWaypointRight;
    static std::int32_t pitStopSector;
    static std::int32_t initalPitNumber;
    static std::int32_t finalPitNumber;
    static std::int32_t pitEntrance;
    static std::int32_t pitExit;
    static std::int32_t numsegmentsPit;
    static float pitoffset;
    static float pitMaxSpeed;  ///< m/s

    /// The published pit-lane speed limit, m/s.
    static float GetPitMaxSpeed() { return pitMaxSpeed; }
    std::int32_t GetNumsegments() const { return numSegments; }
    /// The published racing line and pit line; null when none is published.
    static Waypoints* GetWaypointsList() { return waypoints.Get(); }
    static Waypoints* GetWaypointsPitsList() { return waypointsPits.Get(); }

    // ---- authoring: computing the arrays from the lines ----
    // Working storage of the routines below; never published.
    static std::vector<float> SegmentDistance;       ///< m, arc of the five segments from each waypoint
    static std::vector<float> SegmentDistanceC;      ///< m, chord of the same span
    static std::vector<float> SegmentDistanceHill;   ///< m, arc of the downhill run from a waypoint
    static std::vector<float> SegmentDistanceHillC;  ///< m, chord of that run
    static std::vector<bool> segmentsIsCurve;
    static std::vector<std::string> isHill;  ///< per waypoint: "DOWN" starts a downhill run, "STR" ends one
    static std::vector<std::int32_t> currentWaypointLeftLimit;
    static std::vector<std::int32_t> currentWaypointRightLimit;
    static std::vector<float> waypointsDistanceLeft;
    static std::vector<float> waypointsDistanceRight;

    /// Adds to `arc[i]` the horizontal length of the five segments from waypoint i
    /// (wrapping at the end), and, where the working arrays reach i, sets the curve flag
    /// and the chord of the same span, kept shorter than the arc. `arc[i]` starts at 0.
    static void GetDistanceOfSegments(int i, const Waypoints& list, std::vector<float>& arc);
    /// `flags[i]` = waypoint i is tagged as a left or right curve.
    static void GetSegmentIsCurve(int i, const Waypoints& list, std::vector<bool>& flags);
    /// The turn radius at each of the first `n` waypoints from a circular-arc fit of its
    /// arc and chord, with each curve's entry eased halfway towards its apex radius.
    static std::vector<float> GetRadius(const Waypoints& list, int n, const std::vector<float>& arc, const std::vector<float>& chord);
    /// The arc and chord of the downhill run from published waypoint i (working storage only).
    static void GetDistanceOfSegmentsHill(int i);
    /// Index of the nearest limit waypoint to `waypoint` (its last entry never counts),
    /// among those facing its way when `checkIfAreParallel`; 0 when none qualifies.
    static std::int32_t GetNearWaytpointTrackLimit(const platform::Transform& waypoint, const Waypoints& limits, bool checkIfAreParallel);
    static std::int32_t GetNearWaytpointTrackLimit(const platform::Transform& waypoint,
                                                   const std::vector<platform::Handle<KALDMarker>>& markers);
    /// Shows the authoring markers below the containers with `Marker` and `MarkerMaterial`
    /// in `EditMode`, and hides them otherwise.
    void ActivateMarkerRenderers();
    /// The authoring step: from the stored lines, sets `numSegments` and every array, then
    /// clears `dataNotProcessed`. Distances are along the waypoints in space; bank angles
    /// come from the waypoints' roll when `CalculateBanked`, else 0; crest radii from each
    /// waypoint's speed-limit marker, the largest float without one.
    void ProcessAllData();

    /// Publishes this manager's data as the current track (done when created).
    void Publish();

protected:
    void OnCreate() override;

private:
    bool FindLine(const char* name, Waypoints& list, platform::SceneObject*& found) const;
    void GetWaypoinsInitial();
    void GetTrackLimitsInitial();
    void GetWaypoinsPitsInitial();
    void PublishPitSettings();
};
