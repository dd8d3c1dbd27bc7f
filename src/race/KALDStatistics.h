#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class KALDCarCamera;
class KALDCarControllerAI;
class KALDManager;

/// The standings keeper of a track scene, one per scene. It runs the countdown that
/// allows racing, starts every car's race clock, keeps the racing cars sorted leader
/// first every frame, hands out race positions 1..n, follows the car the camera follows
/// and raises the race events.
///
/// The class-wide values live for the whole run, not per scene: each new keeper clears
/// `canRace`, the spawner sets `totalLaps`, and a followed car from an earlier scene reads
/// as none once destroyed.
///
/// Order: finished cars first, among themselves by total time; then by ranking value,
/// smaller ahead. The sort is stable, so equal keys keep their order, and a value that is
/// not a number ranks behind every number. A destroyed car in the list sorts last and
/// gets no position.
///
/// Phases: the camera's opening view (no sorting, `canRace` false), the countdown
/// (sorting, `canRace` false), racing (`canRace` true). With N countdown steps racing is
/// allowed N + 1 s after the opening view ends, or after the manual start.
class KALDStatistics : public platform::Component {
public:
    using CarHandle = platform::Handle<KALDCarControllerAI>;
    using OnStartingInitialCount = platform::Event<>;
    using OnInitialCounting = platform::Event<int /*count*/>;
    using OnRaceStart = platform::Event<>;
    using OnRacePositionChanged = platform::Event<int /*oldRacePosition*/, int /*newRacePosition*/>;
    using OnRacePositionChangedAnyCar = platform::Event<>;
    using OnCurrentCarPositionChange = platform::Event<int /*newPosition*/>;
    using OnCurrentCarChanged = platform::Event<>;
    using OnCurrentCarLapCompleted = platform::Event<int /*currentLap*/>;
    using OnCurrentCarWrongWay = platform::Event<bool /*wrongWay*/>;

    /// m: the "audio" child's audio source reaches this far.
    static constexpr float AUDIO_MAX_DISTANCE = 150000.f;

    // ---- class-wide values ----
    static inline int totalLaps = 5;     ///< laps of the current race (spawner)
    static inline bool canRace = false;  ///< racing is allowed
    /// The followed car (the local player's, written by the race camera); reads as none
    /// once that car is destroyed.
    static inline CarHandle CurrentCar;
    static inline float raceStartTime = 0.f;  ///< s of game time at which racing was allowed
    /// s of game time of the keeper's first frame, a manual start, or the end of the
    /// camera's opening view; nothing reads it.
    static inline float startTime1 = 0.f;
    static inline int racePositionFlag = 0;  ///< race position of the flag holder (capture the flag)

    // ---- per keeper ----
    // clang-format off
    std::vector<CarHandle> OpponentsVar;        ///< the standings, leader first after each sort
    int currentCarPosition = 0;                 ///< last race position seen for the followed car
    CarHandle lastCurrentCar;                   ///< the followed car as of the last frame
    platform::Handle<KALDCarCamera> carCameraScript;  ///< the race camera, found on the first frame
    platform::Handle<KALDManager> manager;      ///< the race root, taken at creation
    int CountdownToStartRace = 4;               ///< one-second countdown steps
    bool dontAddCops = true;                    ///< cops stay out of the standings unless human-driven
    bool startRaceManually = false;             ///< the countdown waits for `StartTheRace`
    platform::RoutineHandle countdown;          ///< the running countdown
    std::string timeCounter;                    ///< scratch of the time text
    int day = 0, hour = 0, min = 0, sec = 0, fraction = 0;
    // clang-format on

    // ---- events (raising one without subscribers does nothing) ----
    OnStartingInitialCount onStartingInitialCount;            ///< once, when the countdown sequence begins
    OnInitialCounting onInitialCounting;                      ///< 1..N, then -1 one second after the start
    OnRaceStart onRaceStart;                                  ///< when racing is allowed
    OnRacePositionChanged onRacePositionChanged;              ///< per car whose position changes, before it is stored
    OnRacePositionChangedAnyCar onRacePositionChangedAnyCar;  ///< once after a pass with any change
    OnCurrentCarPositionChange onCurrentCarPositionChange;
    OnCurrentCarChanged onCurrentCarChanged;
    OnCurrentCarLapCompleted onCurrentCarLapCompleted;  ///< relayed from the followed car, and on each change of it
    OnCurrentCarWrongWay onCurrentCarWrongWay;          ///< never raised

    /// The registered keeper; when none is (or it was destroyed), the first keeper of the
    /// loaded scenes. Null without any.
    static KALDStatistics* Instance();

    static bool GetCanRace() { return canRace; }
    static void SetCanRace(bool flag) { canRace = flag; }
    static KALDCarControllerAI* GetCurrentCar() { return CurrentCar.Get(); }
    static void SetCurrentCar(KALDCarControllerAI* car);

    /// The live standings (not a copy).
    std::vector<CarHandle>& GetAllDriversList() { return OpponentsVar; }
    std::vector<KALDCarControllerAI*> GetAllDrivers() const;
    /// Appends a car with a drivetrain or kit physics that is not listed yet.
    void AddOpponent(KALDCarControllerAI* newOpp);
    /// Whether the car was listed; it is not any more.
    bool RemoveOpponent(KALDCarControllerAI* Opp);
    /// The standings become the race root's cars in order: those with a drivetrain or kit
    /// physics, no cop unless cops are wanted or human-driven, each once. Registers this
    /// keeper when none is.
    void InitializeDriverList();
    /// The standings step on the registered keeper, now.
    static void ForceStandingsUpdate();
    /// Releases a countdown held for a manual start.
    void StartTheRace();

    int GetCarPosition(const KALDCarControllerAI& carToFind) const;
    KALDCarCamera* GetCarCamera() const { return carCameraScript.Get(); }
    int GetCurrentCarPosition() const { return currentCarPosition; }
    bool GetCurrentCarEndRace() const;
    float GetCurrentCarTotalTime() const;
    std::string GetCurrentCarTotalTimeString();
    static int compareOppTotalTime(const KALDCarControllerAI& x, const KALDCarControllerAI& y);
    /// The standings order: negative when `aiCar1` goes first, positive when `aiCar2` does.
    static int compareOppPosition(const KALDCarControllerAI& aiCar1, const KALDCarControllerAI& aiCar2);
    float TimerStart() const;
    float getEllapsedTime(float startTime) const;
    /// Destroys at once the top object of every car in the registered keeper's standings.
    static void DestroyAllCars();
    platform::AudioSource& CreateAudioSource(std::shared_ptr<const platform::AudioClip> clip, bool loop, float volume, bool play);
    /// "mm:ss:hh" below one hour, fields truncated; "hh:mm:ss:hh" from one hour on; a time
    /// that is not a finite number reads as 0.
    std::string timeFormat(float ellapsedTime);

    /// The countdown: waits out the opening view, counts, allows racing.
    platform::Routine StartRaceCounter();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void UpdateStandings();
    void AssignPositions();
    void FollowCurrentCar();
    void RelayCurrentCarLap();
    void StartRace();
    float Now() const;

    static inline platform::Handle<KALDStatistics> instance_;
};
