#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/VOQSingleton.h"
#include "online/LapTable.h"
#include "platform/base/Object.h"
#include "platform/routines/Routine.h"

namespace platform {
class CarKit;
class MeshRenderer;
class Rigidbody;
}  // namespace platform
class CarVisuals;
class DirtScript;
class KALDCameraPosition;
class KALDCarControllerAI;
class PilotAnimator;

/// The facade on the local player's car, added by the race assistant when the grid
/// spawner creates the car. It exists only while the player's car does, so `Instance()`
/// tells whether a race car is being driven; each race's facade takes the place of the
/// last race's.
///
/// It turns the driver component's race events into the race's work for the player: the
/// lap table, the race position as the displays see it (applied once per frame, after the
/// frame), the camera mounts and the camera change, the car's shadows, the driving aids
/// and controls (off from the first frame until the race starts), the online ping, the
/// autopilot and, when the car finishes, the end of the race by race type: statistics,
/// leaderboard, career, room properties, rate prompt and the results or career screen.
///
/// Creation finds the car's visuals, driver figure (below the car), driver component,
/// body, dirt component and kit, and throws naming the first one missing; such a facade
/// stays registered but does nothing more. Main thread only.
class PlayerAPI : public VOQSingleton<PlayerAPI> {
public:
    static constexpr int MAX_PING_SAMPLES = 20;
    static constexpr float PING_SAMPLE_INTERVAL = 1.f;  ///< s of game time between two ping samples
    static constexpr float CAREER_SCREEN_DELAY = 3.f;   ///< s after a career race's finish

    // ---- the car's parts, found at creation unless already set ----
    platform::Handle<CarVisuals> PlayerCarVisuals;
    platform::Handle<PilotAnimator> PilotAnimatorInstance;          ///< the driver figure, below the car
    platform::Handle<KALDCarControllerAI> CarControllerAiInstance;  ///< the car's driver component
    platform::Handle<platform::Rigidbody> RigidbodyInstance;        ///< the car's body
    platform::Handle<DirtScript> DirtScriptInstance;                ///< the player's screen dirt
    platform::Handle<platform::CarKit> VehicleControllerInstance;   ///< the car's kit

    // ---- race state ----
    /// The last completed lap recorded in the lap table; 0 before the first.
    int CurrentLap() const { return currentLap_; }
    /// The applied race position, from 1; 0 until the first position report.
    int RacePosition() const { return currentPosition_; }
    /// s, the driver component's running lap time.
    float CurrentLapTime() const;
    /// s, the driver component's fastest lap; 0 for none.
    float FastestLapTime() const;
    /// s, mean of the last online ping samples; 0 before the first.
    float AveragePing() const { return averagePing_; }
    /// This online race counts for rank points; decided at the race start.
    bool IsCurrentRaceMpRanked() const { return isCurrentRaceMpRanked_; }
    /// s by lap number.
    const std::map<int, float>& LapTimes() const { return lapTimes_.Times(); }
    /// The lap table ordered by time, fastest first, as of the race end.
    const std::vector<std::pair<int, float>>& SortedLapTimes() const { return sortedLapTimes_; }

    // ---- camera ----
    /// Every camera mount under the car, inactive ones included, in hierarchy order.
    const std::vector<platform::Handle<KALDCameraPosition>>& CameraMounts() const { return cameraMounts_; }
    /// The mount in use; none on a car without mounts.
    KALDCameraPosition* GetCurrentCamera() const;
    /// Hides the mount in use and shows another to the race camera: the next one (wrapping)
    /// for an empty name, else the first mount of that name, or the first mount with a log
    /// line when none has it. Returns the shown mount's name; empty without mounts.
    std::string ChangeCamera(const std::string& cameraName);
    /// Car shadows only from the two chase views of the saved camera choice; the helmet
    /// hidden only in the interior view.
    void SetCarShadowsState();

    // ---- aids and controls ----
    /// The saved steering assist's steering assist, steering limit, traction control and
    /// aerodynamic drag onto the kit.
    void SetAssists();
    /// The saved control mode onto the player's devices; a controller changes nothing.
    void SetPreferredControls();
    /// The racing AI drives the car (true) or the player does.
    void SetAutoPilot(bool isAutoPilot);
    /// Whether the racing AI drives the car now rather than the player's devices.
    bool IsAutoPilot() const;

    // ---- lap table ----
    void SortLapTimesByValue();
    /// The last min(`numberOfLaps`, count) laps with their times.
    std::map<int, float> GetLastLaps(int numberOfLaps) const;
    /// s, lap `currentLapIndex`'s time minus the lap before; 0 for lap 1.
    float CalculateLapDeltaFromPreviousLap(int currentLapIndex) const;

    // ---- the driver component's events ----
    void OnLapComplete(int currentLap);
    void OnPositionChange();
    void OnRaceStarted();
    void OnRaceEnded();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isApplicationQuitting_ = true; }

private:
    void FindParts();
    void SamplePing(float deltaTime);

    bool wired_ = false;  ///< every required part was found
    LapTable lapTimes_;
    std::vector<std::pair<int, float>> sortedLapTimes_;
    int currentLap_ = 0;
    int futurePosition_ = 0;
    bool shouldChangePlayerPosition_ = false;
    int currentPosition_ = 0;
    std::size_t currentCameraIndex_ = 0;
    std::vector<platform::Handle<KALDCameraPosition>> cameraMounts_;
    std::vector<platform::Handle<platform::MeshRenderer>> meshRenderersWithShadows_;
    bool isCurrentRaceMpRanked_ = false;
    bool isApplicationQuitting_ = false;
    float elapsedTimeRefreshingAverage_ = 0.f;  ///< s since the last ping sample
    std::deque<float> pingTimes_;               ///< s
    float averagePing_ = 0.f;                   ///< s
    platform::RoutineHandle careerDelay_;
};
