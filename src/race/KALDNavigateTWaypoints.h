#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "race/KALDManager.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

class KALDCarControllerAI;
class KALDCarControllInput;
class KALDWPManager;

/// A car's waypoint tracker: where the car is on the track, its laps and its ranking
/// value, every frame, for human and AI cars alike.
///
/// Three cursors run over the racing line: the steering waypoint the AI aims at (kept
/// between one and two look-ahead distances ahead), the progress waypoint S (the first
/// one ahead of the car, with P the one behind), and the lap waypoint (the next one the
/// car must pass, in order, for the lap count). From them it writes the car's distance
/// along the lap and its ranking value, smaller further ahead: each completed lap lowers
/// the value by one and a half lap lengths. At each completed lap it updates the driver's
/// lap, lap times and fastest lap and raises the lap events; it also measures the car and
/// the AI's target point against the track limits, respawns a car too far outside them,
/// and keeps the driver's target speed table refreshed about a fifth of a lap ahead.
///
/// The progress and lap cursors catch up with the car in one frame however far it moved
/// since the last, so laps and rankings come out the same at any frame rate; the progress
/// cursor moves back, and the steering cursor either way, at most one waypoint a frame. The lap cursor never moves back: driving backwards
/// over the line gains nothing, and a lap counts only once every waypoint has been passed in order. A finished car's lap, times and ranking
/// value stay as they were.
///
/// The track data is read through the race root's waypoint manager; when it is absent or
/// holds no racing line, the navigation does nothing. Positions "in a waypoint's frame"
/// are world points in that waypoint's local axes (x right, y up, z forward). The car
/// centre is the driver's "Center" object, or the car's position before it exists.
class KALDNavigateTWaypoints : public platform::Component {
public:
    using Waypoints = std::vector<platform::Handle<platform::SceneObject>>;

    // clang-format off
    bool debugMode = false;                      ///< debug lines; the platform draws none, so it changes nothing
    int currentWaypoint = 0;                     ///< steering waypoint
    platform::Vec3 RelativeWaypointPosition{0.f};        ///< car in the steering waypoint's frame (z < 0: it is ahead)
    platform::Vec3 RelativeWaypointPositionRight{0.f};   ///< car in the limits facing the steering waypoint
    platform::Vec3 RelativeWaypointPositionLeft{0.f};
    platform::Vec3 RelativeWaypointPositionRightOnCar{0.f};  ///< car centre in the limits facing S; x is its side position
    platform::Vec3 RelativeWaypointPositionLeftOnCar{0.f};
    platform::Vec3 RelativeWaypointPositionSideways{0.f};    ///< car relative to S
    platform::Vec3 RelativeWaypointPositionLaps{0.f};        ///< car centre in the lap waypoint's frame
    platform::Vec3 relativeRWPosition{0.f};      ///< the driver's target point in the right limit facing the steering waypoint; x <= 0
    platform::Vec3 relativeLWPosition{0.f};      ///< and in the left one; x >= 0
    int currentWaypointRight = 0;                ///< limit indices facing the steering waypoint
    int currentWaypointLeft = 0;
    int currentWaypointRightOnCar = 0;           ///< limit indices facing S
    int currentWaypointLeftOnCar = 0;
    int currentWaypointS = 0;                    ///< progress waypoint S: the first one ahead of the car
    int currentWaypointLaps = 0;                 ///< lap waypoint: the next one to pass for the lap count
    int currentWaypointB = 0;                    ///< braking look-ahead cursor, owned by the AI
    int currentWaypointPit = 0;                  ///< pit-lane cursor: the pit waypoint the AI steers at
    int previousWaypoint = 0;                    ///< P, normally S - 1
    int previousWaypointSteer = 0;               ///< the steering waypoint before its last change
    int currentWaypointsForSpeed = 0;            ///< F, the speed-table refresh cursor
    int lastWaypointsForSpeed = 0;               ///< L, F at the previous step
    int currentTrack = 0;                        ///< sub-track in use, from 1; 0 on the main track
    int nextTrack = 0;                           ///< the route chosen for the car: taken where it leaves the main track
    std::vector<int> nextTrackPath;              ///< sub-tracks queued by the AI, taken in turn before `nextTrack`
    platform::Vec3 RelativeWaypointPositionPrevious{0.f};  ///< car centre in P's frame
    float clampOffsetL = 0.f;                    ///< m from the steering waypoint to the left limit facing it
    float clampOffsetR = 0.f;                    ///< and to the right one
    float lapCounterWidth = 50.f;                ///< m, half-width of the lap gate; 0 disables the side test
    bool onPits = false;                         ///< on the pit lane (see `FollowPitLane`)
    // clang-format on

    KALDManager* GetManager() const;
    void SetManager(KALDManager* val);
    /// Puts the car on sub-track `trackToNumber` of the race root's list (from 1), or back
    /// on the main track with 0, with every cursor at waypoint `wpNumber` of that line;
    /// `returningFromSubtrack` also clears the route chosen for it. False, changing
    /// nothing, for a sub-track the race root does not have, or for the main track when
    /// the car is on it.
    bool SwitchTrack(int trackToNumber, bool returningFromSubtrack, int wpNumber);
    /// Main-track waypoints past a sub-track's start within which a car that chose it
    /// still takes it.
    static constexpr int SUB_TRACK_ENTRY_WINDOW = 3;

    /// The track data this tracker reads; null when there is none (or it is gone).
    KALDWPManager* GetWaypointsManager() const;
    const Waypoints* waypoints() const;
    const Waypoints* waypointsRight() const;
    const Waypoints* waypointsLeft() const;
    const std::vector<float>* SegmentDistanceFromStart() const;
    const std::vector<std::int32_t>* managerCurrentWaypointLeft() const;
    const std::vector<std::int32_t>* managerCurrentWaypointRight() const;
    const std::vector<float>* radius() const;
    const std::vector<float>* radiusHill() const;
    const std::vector<float>* bankedAngle() const;

    /// One frame of tracking (what the tracker does every frame).
    void FrameStep();

    /// Racing-line waypoints past the pit entrance within which a car bound for the pits
    /// still takes the lane.
    static constexpr int PIT_ENTRY_WINDOW = 3;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    struct Track;

    bool CheckRaceRoot();
    void FindTrackData();
    void Navigate(bool allowLapRerun);
    void UpdateDistanceAndRanking();
    void MeasureAll(const Track& track);
    void MeasureProgress(const Track& track);
    void RefreshSpeedTable(const Track& track);
    void RefreshSpeedEntry(const Track& track, int j);
    bool InSpeedRestriction(int j) const;
    bool StepProgress(const Track& track);
    void CountLaps(const Track& track, bool allowLapRerun);
    void MoveSteering(const Track& track);
    void RefreshSteering(const Track& track);
    /// On a track with pits: a car whose hub asks for the pits takes the pit lane when
    /// its progress reaches the pit entrance; on the lane the pit cursor keeps a short
    /// look-ahead in front of the car, and past the lane's last waypoint the car is back
    /// on the track with its request and stop cleared. The racing-line cursors go on as
    /// ever, so laps count the same on the lane, which runs beside the racing line.
    void FollowPitLane(const Track& track);
    /// A car whose route `nextTrack` is a sub-track takes it when its progress reaches the
    /// sub-track's start; past the sub-track's last waypoint it is back on the main track
    /// where the sub-track rejoins it. The lines and arrays the tracker and the AI read
    /// (`waypoints()` and the others) are those of the line the car is on.
    void FollowSubTracks(const Track& track);
    const KALDManager::KALDSubTrackData* SubTrack(int number) const;
    const KALDManager::KALDSubTrackData* CurrentSubTrack() const;
    platform::Vec3 CarPosition() const;
    platform::Vec3 CarCentre() const;

    platform::Handle<KALDCarControllerAI> carControllerAI;
    platform::Handle<KALDCarControllInput> carInputs;
    platform::Transform* myTransform = nullptr;
    platform::Handle<KALDManager> manager;
    platform::Handle<KALDWPManager> waypointsManager_;
};
