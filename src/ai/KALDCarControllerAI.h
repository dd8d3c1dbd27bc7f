#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAITypes.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Physics.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace platform

class KALDCarControllInput;
class KALDCarControllInputPelko;
class KALDDrivetrain;
class KALDManager;
class KALDNavigateTWaypoints;
class KALDObstacle;
class KALDStatistics;
class KALDSoundController;
class KALDWPManager;
class KALDWheel;
class KALDWing;

/// The driver component on every car of a race: AI cars, the local player's and remote
/// players' cars alike.
///
/// It drives a car the AI controls (every physics step it turns the path, opponents and
/// obstacles into steering, throttle, brake, gear and nitro requests in the car's input
/// hub), and it keeps every car's race state: lap, lap and race clocks, fastest lap,
/// finish, ranking value, race position, name, number and grid slot, with the race
/// events. The lap tracker on the same object writes the lap state at each lap line; the
/// standings keeper orders cars by the ranking value.
///
/// Life: at creation it finds its siblings and builds the waypoint marker and the speed
/// table; on its first frame it measures the car, gathers its opponents and sets up the
/// speed model; each frame it holds a human car before the start, releases every car at
/// the start and watches the racing player's car for a flip or a stall; when destroyed it
/// removes the markers it made. Speeds are m/s, distances m, times s of game time, angles
/// degrees. Gears follow the racing package: 0 reverse, 1 neutral, 2 first forward.
class KALDCarControllerAI : public platform::Component, public platform::ContactListener {
public:
    using SubTrackChooseModes = KALDCarControllerAITypes::SubTrackChooseModes;
    using KALDCopTrails = KALDCarControllerAITypes::KALDCopTrails;
    using KALDobstaclesInRange = KALDCarControllerAITypes::KALDobstaclesInRange;
    /// Three opponent indices, -1 for none: [0] nearest ahead on a collision course,
    /// [1] nearest alongside, [2] the one to overtake (or to let by, or the pursued one).
    using OpponentResult = std::array<int, 3>;

    // ---- recovery constants ----
    static constexpr float STANDSTILL_SPEED = 1.f;  ///< m/s: below it a car counts as standing still
    /// Gears as the input hub numbers them.
    static constexpr int REVERSE = 0;
    static constexpr int NEUTRAL = 1;
    static constexpr int FIRST_GEAR = 2;
    static constexpr float UNSTUCK_SUCCESS_SPEED = 5.f;        ///< m/s: a reverse faster than this has freed the car
    static constexpr float UNSTUCK_LIMIT_FACTOR = 3.f;         ///< the reverse ends after this many unstuck times
    static constexpr float UNSTUCK_SETTLE_DIVISOR = 1.5f;      ///< the braking phase lasts the unstuck time over this
    static constexpr float RESPAWN_CAST_RISE = 5.f;            ///< m above the target where the occupancy cast starts
    static constexpr float RESPAWN_CAST_RADIUS_FACTOR = 1.2f;  ///< of the car's depth: the cast sphere's radius
    static constexpr float RESPAWN_CAST_EXTRA = 10.f;          ///< m of cast beyond the respawn height
    static constexpr float RESPAWN_RETRY_DELAY = 0.1f;         ///< s before a blocked placement is tried again
    static constexpr float LAP_LINE_RESPAWN_HEIGHT = 0.5f;     ///< m above the lap's last waypoint
    static constexpr const char* CAR_TAG = "Player";           ///< root tag of every car

    int ExecutionOrder() const override { return StepOrder::AI_DRIVER; }

    // clang-format off
    // ---- identity and roster ----
    int pitNumber = 5;                   ///< pit box number, handed out by the spawner
    std::string driverName = "Player";   ///< shown in the HUD and the results
    std::string carNumber;               ///< car number text
    int playerNumber = -1;               ///< human players from 0 in spawn order; AI cars -1
    int myGridPosition = 0;              ///< grid slot the car started from
    /// The local human player's car (spawner; also set on the first frame of a car that
    /// starts under a human pilot). Written directly by the car's set-up in tests.
    bool isPlayer = false;
    bool isNetworkCar = false;           ///< a remote player's car mirrored from the network
    /// Moved by the vehicle-physics kit through the kit adapter, not by the racing package's
    /// drivetrain and wheels. Every car of this game is a kit car, so it starts set.
    bool isExternalCarPhysics = true;

    // ---- tuning (each AI car draws its own from a tuning set) ----
    float AggressivenessOnBrake = 1.2f;        ///< braking-distance scale
    float speedSteeringFactor = 3.5f;          ///< read by accessors only
    float LOOKAHEAD_FACTOR = 0.33f;            ///< s: speed-dependent part of the look-ahead
    float LookAheadConst = 10.f;               ///< m: constant part of the look-ahead
    float CorneringSpeedFactor = 0.85f;        ///< corner speed scale
    float maxDriftAngle = 0.00001f;            ///< degrees; read by accessors only
    float steeringDriftFactor = 0.5f;          ///< drift counter-steer share
    float driftingThrotleFactor = 0.5f;        ///< throttle release under slip
    float sideAvoidingFactor = 0.33f;          ///< weight of the side-avoidance offset
    float collisionSideFactor = 0.33f;         ///< weight of the collision-avoidance offset
    float overtakeFactor = 0.33f;              ///< weight of the overtaking offset
    float overtakeSpeedDiference = 1.f;        ///< m/s margin of the overtaking decision
    float humanError = 0.05f;                  ///< width of the random throttle error
    float overtakeOffsetIncrementMin = 0.005f; ///< m per step, clamp of the side-offset step
    float overtakeOffsetIncrementMax = 0.03f;
    float backToLineIncrement = 0.01f;         ///< m per step back to the racing line
    float shifFactor = 0.4f;                   ///< down-shift speed share
    float shiftUpFactor = 0.95f;               ///< up-shift speed share
    float fuelTankCapacity = 75.f;             ///< pit refuelling target (fuel mass)
    float tyrechangePorcentage = 0.5f;         ///< pit request thresholds
    float fuelloadPorcentage = 0.5f;
    float FullAccelMaring = 2.f;               ///< m/s below the target under which full throttle is asked
    float frontCollDist = 300.f;               ///< m ahead in which opponents are tracked
    float backCollDist = 50.f;                 ///< m behind
    float sideMargin = 1.5f;                   ///< m, side margin of the opponent and obstacle tests
    float heightMargin = 5.f;                  ///< m; read by accessors only
    float LENGTH_MARGIN = 2.f;                 ///< m of extra length kept to opponents
    float SIDE_MARGIN = 1.f;                   ///< m of extra side clearance
    float offTrackThrottleMulpilier = 1.f;     ///< throttle scale off the track
    float jumpThrottleMulpilier = 1.f;         ///< throttle scale after landing from a jump
    float jumpThrottleTime = 0.5f;             ///< s the landing scale lasts
    SubTrackChooseModes subTrackChoosedMode = SubTrackChooseModes::Fastest;
    bool enableDAC = false;                    ///< distance-to-player rubber band on
    float targetDistanceFromPlayer = 15.f;     ///< m, wanted gap behind the player
    float targetDistanceFromPlayerThreshold = 25.f;  ///< m, half band of the effect
    float minAgressivenesOnBrakeDAC = 0.5f;    ///< rubber-band range of `AggressivenessOnBrake`
    float maxAgressivenesOnBrakeDAC = 1.f;
    float minCorneringSpeedFactorDAC = 1.f;    ///< rubber-band range of `CorneringSpeedFactorDAC`
    float maxCorneringSpeedFactorDAC = 2.f;
    float CorneringSpeedFactorDAC = 1.f;       ///< current rubber-band factor on the target speed; 1 when off
    int player1IndexDAC = -1;                  ///< the first human player's index in the opponent arrays

    // ---- assists and control mode (spawner, from the race settings) ----
    bool autoSteering = false;           ///< the AI writes the steering even under a human pilot
    bool autoThrottle = false;           ///< and the throttle
    bool autoBrake = false;              ///< and the brake
    bool originalAutoBrake = false;      ///< `autoBrake` as of the first frame; restored at the start
    bool pitsAutopilot = true;           ///< an auto-steered human car is also driven through the pits
    bool overrideNitroInput = false;     ///< the physics step leaves the nitro request alone
    bool rollingStart = true;            ///< the AI drives every car before a rolling start
    float speedOverride = 0.f;           ///< m/s cap below the target speed when above 0; zeroed at the start
    bool threeWideStyle = false;         ///< overtaking rule

    // ---- race state read by other subsystems ----
    int racePosition = 0;                ///< from 1, written by the standings keeper
    float myDistance = 0.f;              ///< m along the lap from the lap line, falling as the car advances (tracker)
    float raceStartTime = 0.f;           ///< game-clock time at which this car's race started
    float fastestLapTime = 0.f;          ///< s, shortest completed lap; 0 for none (tracker)

    // ---- recovery ----
    bool respawn = true;                 ///< the physics step runs the flip check
    bool respawnAtWP = true;             ///< a respawn places the car over its current waypoint
    bool alwaysRespawn = false;          ///< a flip respawn launches the car forward at `respawnSpeed`
    float resetTime = 1.f;               ///< s flipped or stalled before a respawn
    float resetTimer = 0.f;              ///< s flipped or stalled so far
    float respawnSpeed = 15.f;           ///< m/s launch speed with `alwaysRespawn`
    float respawnHeight = 0.5f;          ///< m above the waypoint at which a respawned car is placed
    float respawnOutOfLimitMaxDistance = 0.f;  ///< m beyond the track limits at which the tracker respawns the car; 0 never

    // ---- pit stops ----
    bool chargeFuel = true;              ///< what a pit stop does
    bool changeFrontTires = true;
    bool changeRearTires = true;
    float pitsTime = 15.f;               ///< tire-change length in timer units (4 per second)
    bool driveThroughPits = false;       ///< drive through the pit lane without stopping (template)
    bool alreadyPit = false;             ///< the stop is done
    bool isPitting = false;              ///< the car is stopped in its box
    std::vector<platform::Handle<platform::SceneObject>> waypointsPits;  ///< never used

    // ---- speed restriction ----
    bool yellowFlag = false;             ///< a speed restriction is in force
    bool blueFlag = false;               ///< read by the opponent tracking (template)
    int firstWaypointSpdRest = 0;        ///< waypoint range of the restriction
    int lastWaypointSpdRest = 0;
    float spdLimit = 0.f;                ///< m/s inside the range

    // ---- game modes: pursuit, checkpoints, speed traps, capture the flag ----
    bool copMode = false;                ///< the car pursues a target car
    bool copTargetBehind = false;
    bool copHitBrakes = false;
    bool copPatrolMode = false;
    float copAgressivenessMultiplier = 1.f;
    float copBrakeRange = 10.f;          ///< m
    float copPatrolSpeed = 27.f;         ///< m/s
    platform::Handle<KALDCarControllerAI> copCurrentTarget;
    float copTargetDist = 0.f;           ///< m², squared distance to the target
    float copLockOnDistance = 5.f;       ///< m; squared at creation, so m² from then on
    std::vector<KALDCopTrails> copTrail;
    platform::Handle<platform::SceneObject> currentTrail;  ///< "<name>_TargetTrail" marker, made on the first frame
    float checkPointTimer = 50.f;        ///< s left; the race root's checkpoint start time from the first frame
    int currentCheckPoint = 0;           ///< next checkpoint number
    float checkPointTimeLeft = 0.f;      ///< nothing reads or writes it
    float lastManStandingTimeLeft = 0.f; ///< nothing reads or writes it
    float speedTrapPoints = 0.f;         ///< sum of speeds at speed-trap gates
    bool haveTheFlag = false;
    bool hitObject = false;              ///< nothing reads or writes it
    platform::Handle<platform::SceneObject> flag;  ///< the carried flag
    float captureTheFlagHitStrength = 1.f;  ///< speed-squared ratio needed to steal the flag
    float lastTimeWithFlag = 0.f;        ///< game-clock time the car last lost the flag

    // ---- physics mode and vehicle constants ----
    /// [0] cornering, [1] braking friction coefficient; the kit adapter sets them once.
    std::vector<float> kFriction{1.f, 1.f};
    float h = 0.2f;                      ///< ride-height factor of the downforce (kit adapter); reshaped on the first frame
    float cl = 0.3f;                     ///< lift coefficient (kit adapter)
    float wingca = 0.f;                  ///< wing coefficient (kit adapter)
    float maxSteerLock = 0.f;            ///< degrees of steering lock (kit adapter)
    float tireBrakeForce = 0.f;          ///< m/s², the tires' greatest braking deceleration (own wheels only)

    // ---- geometry ----
    float carDepth = 0.f;                ///< m, length of the car's bounds
    float carWidth = 0.f;                ///< m, width of the car's bounds

    // ---- path and speed ----
    /// The marker named "<id>_CurrentWP_<car>" under the track data; the steering moves it
    /// to the current target point and the tracker reads it.
    platform::Handle<platform::SceneObject> currentWaypointTransform;
    /// m/s target speed per racing-line waypoint; 0 = not yet computed. Sized at creation.
    std::vector<float> maxSpeed;
    float lookAheadDistance = 0.f;       ///< m, current look-ahead length
    bool wasJumping = false;             ///< airborne in a recent step
    float jumpThrottleTimer = 0.f;       ///< game-clock time of the last airborne step

    // ---- opponents (sized at set-up, filled by the opponent tracking) ----
    std::vector<platform::Handle<KALDCarControllerAI>> OpponentsVar;  ///< the other cars this car watches
    /// A flag per opponent, a byte each: every step sets them all for every opponent, which
    /// in a packed vector<bool> is a read, a mask and a write of a word each time.
    using OpponentFlags = std::vector<std::uint8_t>;
    OpponentFlags opponentInFront, opponentInRight, opponentInLeft, opponentColl, overTakeOP;
    std::vector<float> lastOvertakeTime; ///< game-clock time of the last overtaking decision per opponent

    // ---- obstacles ----
    std::vector<platform::Handle<KALDObstacle>> obstacleVars;  ///< registered by the obstacle sensor (shared list)
    std::vector<KALDobstaclesInRange> obstaclesInRange;       ///< rebuilt every physics step
    platform::LayerMask obstacleLayer = 0;                    ///< never used

    // ---- links ----
    std::vector<platform::Handle<KALDWheel>> wheels;  ///< the racing package's wheels (template); none on kit cars
    platform::Handle<KALDCarControllInputPelko> KALDCarControllInputPelkoInstance;  ///< the kit adapter (template)
    platform::Handle<KALDStatistics> stats;           ///< the standings keeper, found at creation
    platform::Handle<KALDWing> wing;                  ///< never used
    // clang-format on

    // ---- events (raising one without subscribers does nothing) ----
    platform::Event<> onRaceStart;                     ///< once per car, on the first frame racing is allowed
    platform::Event<> onLapCompleted;                  ///< at each lap line before the finish
    platform::Event<int /*lap*/> onLapCompletedValue;  ///< right after, with the capped lap
    platform::Event<> onRaceEnd;                       ///< at the finish (physics step)
    platform::Event<> onRespawn;                       ///< after every respawn attempt, placed or not
    platform::Event<> onUnstuck;                       ///< when reversing out begins
    platform::Event<> onUnStucked;                     ///< when reversing out ends
    platform::Event<> onPositionChanged;               ///< when the race position changes (standings keeper)

    KALDCarControllerAI();
    ~KALDCarControllerAI() override;

    // ---- race state and clocks ----
    /// `Lap` capped at the race's lap count.
    int GetLap() const;
    void SetLap(int lap) { Lap = lap; }
    /// The ranking value: smaller is further ahead.
    float GetPosition() const { return Position; }
    void SetPosition(float position) { Position = position; }
    /// s, the last completed lap.
    float GetEllapsedTime() const { return ellapsedTime; }
    std::string GetEllapsedTimeString() const { return FormatTime(ellapsedTime); }
    /// s: the last lap once finished, else the running lap.
    float GetCurrentLapTime() const;
    std::string GetCurrentLapTimeString() const { return FormatTime(GetCurrentLapTime()); }
    /// s: the sum of the laps once finished, else the time since the race started.
    float GetCurrentTotalRaceTime() const;
    std::string GetCurrentTotalRaceTimeString() const { return FormatTime(GetCurrentTotalRaceTime()); }
    float GetTotalTime() const { return totalTime; }
    void SetTotalTime(float time) { totalTime = time; }
    std::string GetTotalTimeString() const { return FormatTime(totalTime); }
    /// The game-clock time the current lap started; the text formats it like a duration.
    float GetStartTime() const { return startTime; }
    std::string GetStartTimeString() const { return FormatTime(startTime); }
    /// Starts the race clock and the lap clock at `time`.
    void SetStartTime(float time) {
        raceStartTime = time;
        startTime = time;
    }
    float GetFastestLapTime() const { return fastestLapTime; }
    std::string GetFastestLapTimeString() const { return FormatTime(fastestLapTime); }
    bool GetEndRace() const { return endRace; }
    void SetEndRace(bool flag) { endRace = flag; }
    /// The next lap starts now.
    void TimerStart();
    /// At the lap line: the lap just driven becomes the last lap, then a car the AI
    /// steers picks its route for the coming lap. `GetEllapsedTime` only reads.
    void getEllapsedTime();
    /// 0..1 of the main-track waypoints passed this lap.
    float GetLapCompletionPercentage() const;
    /// Refreshes the standings, then raises `onLapCompleted` and `onLapCompletedValue`.
    void TriggerOnLapCompleted();
    void TriggerOnPositionChanged() { onPositionChanged.Raise(); }
    /// A race-clock text: "mm:ss:hh", or "00:hh:mm:ss:hh" from one hour on; every field
    /// truncated, never rounded. A time that is not a number reads as 0.
    static std::string FormatTime(float seconds);

    // ---- identity ----
    const std::string& GetDriverName() const { return driverName; }
    void SetDriverName(const std::string& newName) { driverName = newName; }
    /// The car object's name without any "(Clone)".
    std::string GetCarName() const;
    bool IsPlayer() const { return isPlayer; }
    void SetIsPlayer(bool flag) { isPlayer = flag; }
    int GetMyPit() const { return myPit; }

    // ---- geometry, speed and links ----
    /// The "Center" object's transform; none before the first frame.
    platform::Transform* GetCenter() const;
    float GetCarDepth() const { return carDepth; }
    float GetCarWidth() const { return carWidth; }
    float GetCarSpeed() const;
    float GetTopSpeed() const;
    /// 1 without a racing-package drivetrain.
    float GetMaxRpms() const;
    KALDCarControllInput* GetCarInputs() const;
    const std::vector<platform::Handle<KALDWheel>>& GetKALDWheels() const { return wheels; }
    KALDNavigateTWaypoints* GetNavigateTWaypoints() const;
    /// The race root as the tracker holds it.
    KALDManager* GetManager() const;
    /// The tracker's steering and progress waypoints.
    int GetCurrentWaypoint() const;
    int GetCurrentWaypointS() const;
    /// m/s, the speed table at the tracker's steering waypoint; 0 (not yet planned) when
    /// the car has no table entry there.
    float GetMaxSpeed() const { return GetMaxSpeedEspec(GetCurrentWaypoint()); }
    /// m/s, entry `i` of the speed table; 0 outside it.
    float GetMaxSpeedEspec(int i) const { return i >= 0 && std::size_t(i) < maxSpeed.size() ? maxSpeed[std::size_t(i)] : 0.f; }
    /// The object at the centre of the front wheels; the body centre when the car was
    /// given no front wheels.
    platform::SceneObject* WheelsCenter() const;
    /// The start release has run.
    bool Released() const { return _runOnce; }
    /// The downforce coefficient formed on the first frame.
    float GetDownforceCoefficient() const { return CA; }

    // ---- driving state queries ----
    bool GetIsOvertaking() const;
    bool GetIsAvoidingOpponentSideways() const;
    bool GetIsBrakingOnOpponent() const;
    bool GetStucked() const { return Stucked; }
    void SetStucked(bool val) { Stucked = val; }
    /// Braking after reversing out.
    bool GetJustUnstucked() const { return justUnstucked; }
    void ResetOvertakeOffsets();

    // ---- tuning get/set pairs ----
    float GetAggressivenessOnBrake() const { return AggressivenessOnBrake; }
    void SetAggressivenessOnBrake(float value) { AggressivenessOnBrake = value; }
    float GetSpeedSteeringFactor() const { return speedSteeringFactor; }
    void SetSpeedSteeringFactor(float value) { speedSteeringFactor = value; }
    float GetLookahead_factor() const { return LOOKAHEAD_FACTOR; }
    void SetLookahead_factor(float value) { LOOKAHEAD_FACTOR = value; }
    float GetCorneringSpeedFactor() const { return CorneringSpeedFactor; }
    void SetCorneringSpeedFactor(float value) { CorneringSpeedFactor = value; }
    float GetMaxDriftAngle() const { return maxDriftAngle; }
    void SetMaxDriftAngle(float value) { maxDriftAngle = value; }
    float GetSteeringDriftFactor() const { return steeringDriftFactor; }
    void SetSteeringDriftFactor(float value) { steeringDriftFactor = value; }
    float GetCollisionSideFactor() const { return collisionSideFactor; }
    void SetCollisionSideFactor(float value) { collisionSideFactor = value; }
    float GetOvertakeFactor() const { return overtakeFactor; }
    void SetOvertakeFactor(float value) { overtakeFactor = value; }
    float GetOvertakeSpeedDiference() const { return overtakeSpeedDiference; }
    void SetOvertakeSpeedDiference(float value) { overtakeSpeedDiference = value; }
    float GetHumanError() const { return humanError; }
    void SetHumanError(float value) { humanError = value; }
    float GetOvertakeOffsetIncrementMin() const { return overtakeOffsetIncrementMin; }
    void SetOvertakeOffsetIncrementMin(float value) { overtakeOffsetIncrementMin = value; }
    float GetOvertakeOffsetIncrementMax() const { return overtakeOffsetIncrementMax; }
    void SetOvertakeOffsetIncrementMax(float value) { overtakeOffsetIncrementMax = value; }
    float GetShifFactor() const { return shifFactor; }
    void SetShifFactor(float value) { shifFactor = value; }
    float GetFuelTankCapacity() const { return fuelTankCapacity; }
    void SetFuelTankCapacity(float value) { fuelTankCapacity = value; }
    float GetTyrechangePorcentage() const { return tyrechangePorcentage; }
    void SetTyrechangePorcentage(float value) { tyrechangePorcentage = value; }
    float GetFuelloadPorcentage() const { return fuelloadPorcentage; }
    void SetFuelloadPorcentage(float value) { fuelloadPorcentage = value; }
    float GetFullAccelMaring() const { return FullAccelMaring; }
    void SetFullAccelMaring(float value) { FullAccelMaring = value; }
    float GetFrontCollDist() const { return frontCollDist; }
    void SetFrontCollDist(float value) { frontCollDist = value; }
    float GetBackCollDist() const { return backCollDist; }
    void SetBackCollDist(float value) { backCollDist = value; }
    float GetSideMargin() const { return sideMargin; }
    void SetSideMargin(float value) { sideMargin = value; }
    float GetHeightMargin() const { return heightMargin; }
    void SetHeightMargin(float value) { heightMargin = value; }
    float GetLength_Margin() const { return LENGTH_MARGIN; }
    void SetLength_Margin(float value) { LENGTH_MARGIN = value; }
    float GetSide_Margin() const { return SIDE_MARGIN; }
    void SetSide_Margin(float value) { SIDE_MARGIN = value; }

    // ---- recovery timers (spawner, from the race settings) ----
    void SetUnstuckTime(float time) { resetTime1 = time; }
    void SetRespawnTimer(float time) { resetTime = time; }

    // ---- external-physics setters ----
    void SetFrictionExtaernalPhysics(const std::vector<float>& value) { kFriction = value; }
    void SetHFactorExternalPhysics(float value) { h = value; }
    void SetClFactorExternalPhysics(float value) { cl = value; }
    void SetCWFactorExternalPhysics(float value) { CW = value; }
    void SetWingaFactorExternalPhysics(float value) { wingca = value; }
    void SetTireSlipAngleExternalPhysics(bool value) { tireSlipAngle = value; }
    void SetTyreWearExternalPhysics(float value) { tyreWear = value; }
    void SetMaxSteerLockExternalPhysics(float value) { maxSteerLock = value; }
    float GetMaxSteerLockExternalPhysics() const { return maxSteerLock; }
    void SetGravity(float value) { gravity = value; }

    // ---- set-up ----
    /// Puts a "FrontKALDWheelsCenter" child at the centre of the front wheels and their
    /// renderers. Without wheels it logs an error and the body centre stands in.
    void KALDWheelsCenter(const std::vector<platform::Transform*>& frontWheels);
    /// Re-creates the per-opponent arrays, empty, for every other car of the race root's
    /// list. The list must hold this car.
    void UpdateOppQuantity();
    /// Re-creates the per-opponent arrays, empty, for the cars in `OpponentsVar`.
    void UpdateOppVarsQty();

    // ---- recovery ----
    /// Counts the time the car lies on its side or roof or, under a human pilot while
    /// racing, stands still; past `resetTime` it respawns the car. `deltaTime` is the
    /// frame's or the physics step's.
    void CheckIfCarIsFlipped(float deltaTime);
    /// Puts the car back over its waypoint, upright and at rest, unless another car is
    /// there; raises `onRespawn` either way. True when the car was placed.
    bool FlipCar();
    /// The stuck check, run by the physics step of an AI-driven car: below walking pace
    /// for `resetTime1` the car reverses out at full throttle until it is faster than
    /// walking pace or three times that long has passed. `o` is not used.
    void CheckDirection(const OpponentResult& o);
    /// The braking phase after reversing out, run at the end of the controller while
    /// `justUnstucked`; it ends in first gear.
    void UnstuckSettling();
    /// Places the car over waypoint `waypointToRespawn` (clamped into the line) and moves
    /// every tracker cursor there; nothing is raised.
    void RespawnAtWaypoint(int waypointToRespawn, bool useRelativePosition, bool resetSpeedToZero);

    // ---- pit stops ----
    /// The scene object whose children mark the pit lane for the per-car pit line.
    static constexpr const char* PIT_MARKERS_NAME = "WaypointsPit";
    /// One step of a stop in the box: refuels and changes tyres; true while the stop goes
    /// on. The body stays locked in place until the stop ends.
    bool pitting();
    /// Ends a stop in progress.
    void FinishPitting();
    /// Asks for the pits (the hub's `goPits`) when fuel or tyre grip runs low, except on
    /// the last lap; only for a car with its own drivetrain that the AI drives (or an
    /// auto-steered one with `pitsAutopilot`), on a track with pits. Nothing clears it
    /// but the tracker at the pit exit.
    void PitRequest();
    /// On the pit lane: steers along it, into the car's own box within `pitStopSector`
    /// waypoints of it, stops there until `pitting` is done and sets the lane's speed.
    void PitLaneSteering(const OpponentResult& o);
    /// The racing package's fuel tank: a body whose mass is the fuel load; none on kit cars.
    platform::Rigidbody* FuelTank() const;
    /// Sets `myPit` to the first sample of a pit line through the "WaypointsPit" markers
    /// (from the track's pit entrance to its exit, this car's marker `pitNumber` moved
    /// `pitoffset` to its right) that lies on the curve section of `pitNumber`.
    void getWaypointsPits();
    /// A point `t` (0..1) along a uniform Catmull-Rom curve through all of `points`; with
    /// fewer than four points, the nearest of them.
    static platform::Vec3 Interp(float t, const std::vector<platform::Vec3>& points);
    /// Runs a stop one frame at a time until it is done.
    platform::Routine StartPitting();
    float TyreChangeTimer() const { return timerTyreChange; }
    float MaxSpeedPit() const { return maxSpeedPit; }
    void SetMyPit(int box) { myPit = box; }
    /// The jack that lifts the car in its box: an object with a collider (template).
    void SetJack(platform::SceneObject* jack);

    // ---- speed restriction ----
    void EnableSpeedRestriction(int firstWaypoint, int lastWaypoint, bool flag, float speedLimit) {
        firstWaypointSpdRest = firstWaypoint;
        lastWaypointSpdRest = lastWaypoint;
        yellowFlag = flag;
        spdLimit = speedLimit;
    }
    void DisableSpeedRestriction() { EnableSpeedRestriction(0, 0, false, 0.f); }

    // ---- contacts ----
    static constexpr const char* FLAG_TAG = "flag";
    static constexpr const char* OBSTACLE_TAG = "obstacle";
    static constexpr const char* SUB_TRACK_ENTRANCE_NAME = "myEntrance";
    static constexpr const char* CHECK_POINT_NAME = "CheckPoint";
    /// Characters before the sub-track number in the name of an entrance's parent
    /// ("SubTrack_2" leads onto sub-track 2).
    static constexpr std::size_t SUB_TRACK_NUMBER_AT = 9;
    static constexpr float FLAG_RETAKE_DELAY = 1.f;  ///< s after losing the flag before a car may take it back
    /// A car that carries the flag loses it to a car that rams it faster, by
    /// `captureTheFlagHitStrength` in squared speed.
    void OnContactEnter(const platform::Contact& contact) override;
    /// Sub-track entrances and checkpoint or speed-trap gates (under a human pilot, or
    /// in a speed-trap race, without auto steering), then the flag pick-up for every car.
    void OnTriggerEnter(platform::Collider& other) override;
    /// An obstacle leaving the car's triggers is forgotten; a human car leaving its pit
    /// box starts the tyre change again.
    void OnTriggerExit(platform::Collider& other) override;

    // ---- driving: public operations ----
    /// m: `LookAheadConst` plus a speed-dependent part.
    float GetLookahead() const;
    /// m/s, the corner or crest speed of waypoint `i` on a banked track; the largest
    /// float without a limit.
    float GetMaxSpeed(int i, float Radius, const std::vector<platform::Handle<platform::SceneObject>>& Waypoints,
                      const std::vector<float>* bankedAngle) const;
    /// The same for a flat road.
    float GetMaxSpeed(int i, float Radius, const std::vector<platform::Handle<platform::SceneObject>>& Waypoints) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void FindSiblings();
    // Set-up steps of the first frame.
    void SetCarCenter();
    void getOpponents();
    int GetNearestWaypoint(const std::vector<platform::Handle<platform::SceneObject>>& list) const;
    void PlaceOnPath();
    void ResizeOpponentArrays(std::size_t count);
    /// Holds a human car on the grid: neutral, handbrake and brake.
    void HoldOnGrid();
    /// Once racing is allowed: hands the player's car to the player's devices and lets
    /// every car go.
    void ReleaseAtStart();
    /// Requests a gear: the hub's external-physics gear on a kit car; on the racing
    /// package's drivetrain its wanted gear, and with `engage` its gear at once.
    void SelectGear(int gear, bool engage = true);
    /// True when the AI, not a human, decides where the car goes.
    bool SteeredByAI() const;
    /// True for a car the others can watch and pass: one on the car kit or on the racing
    /// package's own drivetrain.
    bool HasCarPhysics() const;
    // Route choice at the lap line.
    void SubTrackChoose();
    // Pit stop.
    bool fuelLoad();
    bool tyreChange();
    void LockInBox();
    void ReleaseFromBox();

    // Recovery.
    void UnstuckCar(const OpponentResult& o);
    bool CheckFlipCar();
    /// Another car occupies the spot over `target`; a blocked attempt sets the retry.
    bool RespawnBlocked(const platform::Vec3& target);
    void PlaceCar(const platform::Vec3& target, const platform::Vec3& forward);
    void ZeroSideOffsets();
    float StepDeltaTime() const;

    // ---- race state ----
    int Lap = 1;               ///< counted from 1; the race lap count + 1 between the last line and the finish rule
    float Position = 0.f;      ///< ranking value, smaller is further ahead
    float startTime = 0.f;     ///< game-clock time the current lap started
    float ellapsedTime = 0.f;  ///< s, the last completed lap
    float totalTime = 0.f;     ///< s, the completed laps
    bool endRace = false;      ///< finished
    bool _runOnce = false;     ///< the start release has run

    // ---- recovery ----
    float resetTime1 = 1.f;      ///< s below walking pace before an AI car reverses out
    float resetTimer1 = 0.f;     ///< s of standstill; also times the reverse and the braking after it
    bool Stucked = false;        ///< reversing out
    bool justUnstucked = false;  ///< braking after reversing out

    // ---- pit stops ----
    int myPit = 0;                ///< this car's stopping point in the pit-lane list
    float timerTyreChange = 0.f;  ///< tire-change progress, timer units
    float maxSpeedPit = 0.f;      ///< m/s in the pit lane
    bool overrideMaxSpeed = false;
    platform::Handle<platform::SceneObject> carup;  ///< the jack (template)
    std::vector<platform::Vec3> pts;                ///< control points of the pit-line builder

    // ---- physics mode and vehicle constants ----
    bool overrideAutoBrake = false;  ///< the physics step owns the hub's automatic brake
    bool tireSlipAngle = false;      ///< a tire slides sideways
    bool tireSlipRatio = false;      ///< a tire spins
    float tyreWear = 0.f;            ///< tire grip measure of the own wheels
    float mass = 0.f;                ///< kg
    float gravity = 9.81f;           ///< m/s², minus the world's vertical gravity at construction
    float CA = 0.f;                  ///< downforce coefficient, formed on the first frame
    float CW = 0.f;                  ///< drag coefficient; nothing sets it
    float mu = 0.f;                  ///< cornering grip of the speed model
    float c = 0.f;                   ///< m/s², braking deceleration of the speed model
    float d = 0.f;                   ///< 1/m, aerodynamic deceleration of the speed model
    float currentSpeedSqr = 0.f;     ///< m²/s²
    bool doitOnce = false;           ///< set on the first frame of a kit car
    platform::Vec3 lastVelocity{0.f};
    platform::Vec2 totalGForce{0.f};  ///< g, filtered sideways and forward acceleration

    // ---- geometry ----
    platform::Transform* myTransform = nullptr;
    platform::Handle<platform::Rigidbody> myBody;
    platform::Handle<platform::SceneObject> center;        ///< "Center" at the centre of the car's bounds
    platform::Handle<platform::SceneObject> wheelsCenter;  ///< "FrontKALDWheelsCenter"
    float carHeight = 0.f, halfCarWidth = 0.f, halfCarDepth = 0.f;

    // ---- path ----
    platform::Handle<KALDNavigateTWaypoints> navigateToWaypoints;
    platform::Handle<KALDWPManager> waypointscharged;
    bool onTrack = true;

    // ---- opponents ----
    int opponentsQty = 0;
    std::vector<float> frontDistance, width, oppSpeed, catchdist, sidedist;
    bool opponentToOvertake = false;
    float overtakeOffsetX = 0.f;   ///< m: overtaking
    float overtakeOffsetX1 = 0.f;  ///< m: collision avoidance
    float overtakeOffsetX2 = 0.f;  ///< m: side avoidance
    float overtakeOffsetX3 = 0.f;  ///< m: line correction
    float overtakeOffsetIncrement = 0.f;
    float globalClampL = 0.f, globalClampR = 0.f;
    float steerF = 1.f;

    // ---- obstacles ----
    int nearestObstacleIndex = -1, nearestCollObstacleIndex = -1, nearestSideObstacleIndex = -1;
    float obstacleAvoidOffset = 0.f, obstacleSidesAvoidOffset = 0.f;

    // ---- outputs and links ----
    float throttle = 0.f;     ///< 0..1 request
    float brake = 0.f;        ///< 0..1 request
    float steering = 0.f;     ///< -1..1 request
    float inputTorque = 0.f;  ///< throttle target of the controller
    float angleSteer = 0.f;   ///< last steering result; written only
    float driftAngle = 0.f;   ///< degrees, body slip angle
    platform::Handle<KALDCarControllInput> carInputs;
    platform::Handle<KALDDrivetrain> drivetrain;            ///< the racing package's drivetrain; no car of this game has one
    std::vector<float> radius;                              ///< never used
    float targetAngleS = 0.f;                               ///< never used
    platform::Handle<platform::SceneObject> shape, shape1;  ///< debug volume cubes

    // ---- driving: physics step, target speed, steering, rubber band, tracking ----
    // Owned by the driving (src/ai/driver/PhysicsStep.cpp, TargetSpeed.cpp, Steering.cpp,
    // RubberBand.cpp, Tracking.cpp); members may be added here.
    void VerifyOnTrack();
    void getFriction();
    void GeneralCalculations();
    void controllerAI();
    float GetAccel();
    float GetBrake();
    float collisionPreventBrakeFilter(float brakeValue, const OpponentResult& o);
    float GetObstacleCollisionPrevent(float brakeValue);
    void SteeringCalculation(const OpponentResult& o);
    float getSteer(const platform::Vec3& targetPoint, const platform::Vec3& previousT, const OpponentResult& o, bool useOvertakes,
                   bool onPits);
    float getSteer(const platform::Vec3& targetPoint, const OpponentResult& o, bool useOvertakes);
    platform::Vec2 getTargetPoint(const platform::Vec3& Point, const platform::Vec3& prev, const OpponentResult& o, bool useOvertakes,
                                  bool onPits);
    float opponentOvertake(const OpponentResult& o);
    /// A pursuer whose target has taken a sub-track follows it there: queued before the
    /// split, switched over directly when just past it.
    void FollowTargetOntoSubTrack(const KALDCarControllerAI& target);
    float steerFilterSCollition(int o);
    float steerSideFilter();
    float getSteerCorrection();
    float AvoidObstacles(const OpponentResult& o);
    float steerFilterSideObstacleCollision();
    void DoDac();
    OpponentResult GetOpponentsAvoidance();
    void checkOpponentState(int i);
    void getOpponentWidth(int i);
    /// What every opponent's check in one step reads alike, of this car read once: nothing
    /// in the pass changes it.
    struct OpponentPass {
        float now = 0.f;                                  ///< s, the world's time
        const platform::Transform* line = nullptr;        ///< the racing line's waypoint beside this car
        platform::Quat turn{1.f, 0.f, 0.f, 0.f};          ///< SteeringTurn()
        const platform::Transform* centre = nullptr;      ///< this car's centre; without it no opponent is tracked
        const platform::Mat4* toCentre = nullptr;         ///< world to `centre`'s frame, with `centre`
        platform::Vec3 lineForward{0.f};                  ///< `line`'s forward, with `line`
        KALDCarControllInput* hub = nullptr;              ///< this car's input hub
        KALDSoundController* sound = nullptr;             ///< the package drivetrain's sound, else none
        const KALDNavigateTWaypoints* tracker = nullptr;  ///< this car's tracker
        const KALDWPManager* track = nullptr;             ///< the track's waypoints, with their distances
        float speed = 0.f;                                ///< m/s, this car's, 0 without a hub
    };
    OpponentPass StartOpponentPass() const;
    /// checkOpponentState for a slot known to be there.
    void CheckOpponentIn(int i, const OpponentPass& pass);
    void OpponentWidthAlong(int i, const platform::Transform* line);
    /// OpponentWidthAlong for a line that runs along `forward`.
    void OpponentWidthFacing(int i, const platform::Vec3& forward);
    /// `opp`'s width as seen across a line that runs along `forward`.
    static float WidthFacing(const KALDCarControllerAI& opp, const platform::Vec3& forward);
    void GetObstacleAvoidance();
    void CheckObstacleState();
    void MergeObstacles();
    static platform::Vec3 RotateAroundPoint(const platform::Vec3& point, const platform::Vec3& pivot, const platform::Quat& angle);

    /// What the driving reads of a registered obstacle, world space; not `valid` when it
    /// cannot be read.
    struct ObstacleView {
        bool valid = false;
        platform::Vec3 position{0.f};  ///< the obstacle's own position
        platform::Vec3 centre{0.f};    ///< the centre of its bounds
        platform::Vec3 forward{0.f, 0.f, 1.f};
        platform::Vec3 speed{0.f};       ///< m/s in the obstacle's own frame
        float width = 0.f, depth = 0.f;  ///< m, its own size
        bool hitObject = false;          ///< to be hit, not avoided
    };
    friend struct KALDDrivingProbe;  ///< the driving's tests
    friend struct KALDPitProbe;      ///< the pit stop's tests
    ObstacleView ViewOf(const KALDobstaclesInRange& record) const;
    /// The track data's racing line; null without track data.
    const std::vector<platform::Handle<platform::SceneObject>>* RacingLine() const;
    /// A kit car's gear for its speed, through the hub's external-physics gear.
    void ChooseGear(KALDCarControllInput& hub);
    /// The same for the racing package's drivetrain: up through the hub's shift request,
    /// down through the gearbox's own change.
    void ChooseDrivetrainGear(KALDCarControllInput& hub, KALDDrivetrain& engine);
    float CornerOrCrestSpeed(int i, float Radius, float bankDegrees) const;
    /// m to slow from the present speed to `target`, 0.9 s of reaction included.
    float BrakingDistance(float target) const;
    /// m to stop behind an object moving at `objectSpeed`, the length margin included.
    float StoppingDistance(float objectSpeed) const;
    /// The cap of every brake value: 1 on a kit car.
    float BrakeRatio() const;
    float GetPitLaneBrake();
    /// The turn that puts a point on the path the car is steering along straight ahead.
    platform::Quat SteeringTurn() const;
    /// `i` indexes `OpponentsVar` and every per-opponent array.
    bool OpponentSlot(int i) const;
    float PursuitSteer(const KALDCarControllerAI& target, const OpponentResult& o);
    /// The player the rubber band measures against; none when `player1IndexDAC` is out of range.
    const KALDCarControllerAI* RubberBandPlayer() const;
    // ---- end of the driving block ----
};
