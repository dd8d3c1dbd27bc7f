#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameConstants.h"
#include "harness/ArrowKeyDriver.h"
#include "platform/math/Math.h"

namespace platform {
class CarKit;
class Input;
class World;
}  // namespace platform

class KALDCarControllerAI;

/// A race of the real game on a clock that only moves when stepped, with the player's
/// car driven through the player's own controls by an `ArrowKeyDriver` on an injected
/// keyboard.
///
/// It starts the game as a player does, on a data folder of its own: the persistent
/// scene of managers and menus, the race screen's touch rigs and the input-devices
/// manager (in the arrows mode with the default sensitivity, so the keys ramp as they
/// do in play). It saves the race it wants as the player's choices and starts a single
/// race the way the race setup screen does, so the field, its tuning from the sheet and
/// the grid all come from the game; the track's spawner places the player's car behind
/// the AI cars, and its facade gives it the aids of the chosen level. After the
/// countdown the driver takes over. Main thread only; one run at a time, since it installs its input
/// as the running game's.
class PracticeRun {
public:
    struct Options {
        GameConstants::Tracks track = GameConstants::Tracks::CushinPushin;
        GameConstants::CarTypes car = GameConstants::CarTypes::WingedCar;
        GameConstants::SteeringAssistState assist = GameConstants::SteeringAssistState::FullAssist;
        GameConstants::AIDifficulty level = GameConstants::AIDifficulty::Easy;
        GameConstants::DayNight timeOfDay = GameConstants::DayNight::Day;
        int aiCars = 0;
        std::uint32_t seed = 1;  ///< of the game's random numbers: the same seed, the same race
        float framesPerSecond = 50.f;
        int laps = 99;
        /// The player's saved camera view; unset keeps the saved one.
        std::optional<GameConstants::CarCameraTypes> camera;
        ArrowKeyDriver::Settings driver;
        bool driven = true;  ///< false leaves the keys alone
    };

    explicit PracticeRun(const Options& options);
    ~PracticeRun();
    PracticeRun(const PracticeRun&) = delete;
    PracticeRun& operator=(const PracticeRun&) = delete;

    /// Runs one frame: once racing is allowed the driver looks and presses (when
    /// driven), then the game steps.
    void Frame();
    /// Runs frames until racing is allowed.
    void RunToTheStart();
    /// Called at the end of every frame from now on (to draw or record it); empty for none.
    void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    double Now() const { return now_; }
    bool Racing() const;

    platform::World& GetWorld() { return *world_; }
    platform::CarKit& Kit() { return *kit_; }
    KALDCarControllerAI& Driver() { return *driver_; }
    ArrowKeyDriver& Keys() { return *keys_; }
    int Respawns() const { return respawns_; }
    /// Wall-clock and processor seconds of the loading frame that built the track's scene
    /// and placed the cars on it.
    double TrackBuildSeconds() const { return trackBuildSeconds_; }
    double TrackBuildCpuSeconds() const { return trackBuildCpuSeconds_; }

private:
    void TakeTheWheel();

    Options options_;
    double now_ = 0.0;
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::World> world_;
    platform::CarKit* kit_ = nullptr;
    KALDCarControllerAI* driver_ = nullptr;
    std::unique_ptr<ArrowKeyDriver> keys_;
    bool started_ = false;
    int respawns_ = 0;
    std::uint64_t carCreated_ = 0;
    double trackBuildSeconds_ = 0.0;
    double trackBuildCpuSeconds_ = 0.0;
    std::filesystem::path dataFolder_;
    std::function<void()> frameHook_;
};
