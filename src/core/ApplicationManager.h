#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/VOQDriver.h"
#include "core/VOQSingleton.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/routines/Routine.h"

class AdvertyManager;
class AnzuManager;
class KALDLevelLoadVariables;
namespace platform {
class Scene;
class SceneLoad;
class Shader;
}  // namespace platform

/// The application's state for the whole run, on the persistent "Bootstrap" scene: the
/// current race type, time of day and AI level, the in-race and paused flags, the shared
/// random generator and the device name; and the race's way in and out.
///
/// A launch fills the race settings record `KALDLoader`, which this manager owns and
/// which outlives the scenes it configures, shows the loading screen and starts loading
/// the track scene with activation held: the loading screen releases it through
/// `ActivateSceneNow`. `ExitRace` goes back to the menus through "Empty"; `RestartGame`
/// runs the same record again. Every loaded scene sets the frame-rate target: 30 in
/// "Bootstrap" and "Empty", else 60. While the player's car exists, 300 s without touch,
/// key or button leave the race. Main thread only.
class ApplicationManager : public VOQSingleton<ApplicationManager> {
public:
    static constexpr std::string_view DEVICE_NAME_PREFS_KEY = "DeviceNamePrefsKey";
    static constexpr float ELLIPSIS_CYCLE = 4.f;         ///< s of game time of one cycle of `GetEllipse`
    static constexpr float RESTART_RELEASE_WAIT = 0.5f;  ///< s between the empty scene and the track on a restart
    static constexpr int MENU_FRAME_RATE = 30;           ///< frames per second in "Bootstrap" and "Empty"
    static constexpr int RACE_FRAME_RATE = 60;           ///< frames per second everywhere else
    static constexpr int CAREER_AI_CARS = 8;
    static constexpr int CAREER_LAPS = 20;

    // ---- wiring, set by the scene ----
    /// The driver profiles; the shipped profiles unless the scene gives others.
    std::vector<VOQDriver> RegisteredDrivers = GameConstants::DriverProfiles();
    /// The race settings record; it outlives the scene loads it configures. Must be set
    /// before the manager is created.
    platform::Handle<KALDLevelLoadVariables> KALDLoader;
    /// The build's change-list text, shown in `AppVersion`.
    std::string P4CLTextAsset;
    /// The two advertising fronts; their objects stay inactive until chosen.
    platform::Handle<AnzuManager> AnzuManagerRef;
    platform::Handle<AdvertyManager> AdvertyManagerRef;
    /// The car skin's shader (three dirt channels and a main texture) and the outline look's.
    std::shared_ptr<platform::Shader> VOQDirtShader;
    std::shared_ptr<platform::Shader> OutlineShader;
    /// Pixels of the screen, read at creation for `IsIphoneXPlusSeries`; left at zero,
    /// the size the interface is drawn at then.
    platform::IVec2 ScreenPixels{0, 0};

    /// The player's online rank points as last known; kept for the run only.
    int MultiPlayerXp = 0;

    // ---- state ----
    /// Whether the screen has a notch that the static interface must keep clear of.
    bool IsIphoneXPlusSeries() const { return isIphoneXPlusSeries_; }
    /// 2688x1242, 2436x1125 and 1792x828 pixels (width x height) are notched.
    static bool IsNotchedScreen(platform::IVec2 pixels);

    /// The pending track load, held until `ActivateSceneNow`; empty after `LoadEmptyScene`.
    const std::shared_ptr<platform::SceneLoad>& SceneLoadingRoutine() const { return sceneLoadingRoutine_; }

    bool IsPaused() const { return isPaused_; }
    /// Outside online races also freezes (paused) or restarts (not) the game clock; an
    /// online race is never frozen.
    void SetIsPaused(bool paused);

    /// The saved device name; made once from the device model and a fingerprint of the
    /// device's id, at most `MAX_CHARS_IN_DEVICE_NAME` characters.
    std::string DeviceName();
    void SetDeviceName(const std::string& name);

    /// True from a race launch until `ExitRace`.
    bool IsInRace() const { return isInRace_; }

    GameConstants::RaceType CurrentRaceMode() const { return currentRaceMode_; }
    /// Set by the menus through the preferences manager; never saved.
    void SetCurrentRaceMode(GameConstants::RaceType mode) { currentRaceMode_ = mode; }
    GameConstants::DayNight CurrentTimeOfDay() const { return currentTimeOfDay_; }
    void SetCurrentTimeOfDay(GameConstants::DayNight time) { currentTimeOfDay_ = time; }
    /// The AI level of the current single race.
    GameConstants::AIDifficulty CurrentAIDifficulty() const { return currentAIDifficulty_; }
    void SetCurrentAIDifficulty(GameConstants::AIDifficulty level) { currentAIDifficulty_ = level; }

    /// "V {version}_{change list}_{first letter of the environment}".
    std::string AppVersion() const;
    /// The player's dirt setting.
    bool IsDirtOn() const;
    /// Whether the configured backend has answered its reachability probe, and not
    /// failed to answer since; false while nothing checks.
    bool HasInternet() const;
    /// The record's lap count.
    int CurrentLapCount() const;
    /// The record's `selectedCar` as an exact `CarTypes` name. Throws std::invalid_argument
    /// when it is not one, or when there is no record.
    GameConstants::CarTypes CurrentSelectedCar() const;
    /// The record's `trackToRace` as an exact `Tracks` name; throws like `CurrentSelectedCar`.
    GameConstants::Tracks CurrentSelectedTrack() const;

    // ---- race launch ----
    /// Hot laps or a single race, from the preferences of the current race type.
    void LoadSceneToStartRace();
    /// The career's next race: 8 AI cars from the series' field, 20 laps.
    void LoadNextCareerTrackScene();
    /// An online race in the joined room; the caller has set laps, track and car class
    /// through `SetKALDProperties`.
    void LoadSceneToMultiplayer();
    /// Writes laps, car class, track, the player's name and the player's grid slot (behind
    /// the record's AI cars).
    void SetKALDProperties(int laps, GameConstants::Tracks track, GameConstants::CarTypes car);
    /// Lets the held track load replace the current scene.
    void ActivateSceneNow();
    /// `ActivateSceneNow` after `delay` s of game time.
    void ActivateSceneIn(float delay);

    // ---- race exit ----
    /// Leaves the race for the menus: music on, name tags forgotten, the first screen
    /// that the flags ask for (in their order), then "Empty" at the end of this frame.
    void ExitRace(bool showAFKWarning, bool showGenericWarning, bool gotoHomeMenu, bool showCareerScreen, bool animateCareerResults);
    /// Forgets the pending track load and the name-tag cars, and loads "Empty".
    void LoadEmptyScene();
    /// Runs the current race again from the same record, through "Empty".
    void RestartGame();
    bool IsRestarting() const { return restart_.IsRunning(); }

    // ---- small shared services ----
    /// "" to "..." growing over each `ELLIPSIS_CYCLE`.
    std::string GetEllipse() const;
    /// Whether the player's name is still the generated temporary one.
    bool IsDefaultName() const;
    /// Activates the advertising front that the backend's title data chooses.
    void SetAdvertNetwork();
    void SetAdvertNetwork(GameConstants::AdNetwork network);
    /// Next number of the shared generator, `min` included, `max` excluded.
    int GetNextRandom(int min, int max);

    /// s of game time without input while the player's car exists.
    float IdleTime() const { return idleTimer_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The start banner waits for the first frame, when the log capture is up.
    void OnFirstFrame() override { WriteBanner(); }
    void OnFrame() override;

private:
    void OnSceneLoaded(platform::Scene& scene);
    void SetAIValues(GameConstants::Tracks track, GameConstants::CarTypes car, GameConstants::AIDifficulty level);
    void SetDriverNamesToKALD(std::vector<std::string> names, GameConstants::CarTypes car);
    void LoadTrackScene();
    void ShowLoadingScreen() const;
    void ForgetNameTagCars() const;
    platform::Routine Restart();
    void StepIdleTimeOut(float deltaTime);
    static bool AnyInputHeld();
    void WriteBanner();

    bool isIphoneXPlusSeries_ = false;
    bool isPaused_ = false;
    bool isInRace_ = false;
    bool isEmptyScene_ = false;
    // As the preferences answer while there is no application: a single race until the menus choose.
    GameConstants::RaceType currentRaceMode_ = GameConstants::RaceType::SinglePlayer;
    GameConstants::DayNight currentTimeOfDay_ = GameConstants::DayNight::Day;
    GameConstants::AIDifficulty currentAIDifficulty_ = GameConstants::AIDifficulty::Easy;
    std::string deviceName_;
    std::shared_ptr<platform::SceneLoad> sceneLoadingRoutine_;
    platform::Random random_;
    float ellipsisTimer_ = 0.f;  ///< s, 0 up to `ELLIPSIS_CYCLE`
    float idleTimer_ = 0.f;      ///< s
    platform::RoutineHandle restart_;
};
