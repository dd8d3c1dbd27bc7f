#pragma once

#include <memory>
#include <vector>

#include "core/GameConstants.h"
#include "harness/ArrowKeyDriver.h"
#include "platform/car_kit/CarKitSettings.h"
#include "platform/math/Math.h"

namespace platform {
class CarKit;
class Input;
class World;
}  // namespace platform

class KALDCarControllerAI;

/// One of the game's cars alone on one of its tracks, driven through the player's own
/// controls by an `ArrowKeyDriver` on an injected keyboard, on a clock that only moves
/// when stepped.
///
/// The track scene comes from the track builder, the car from the game's player
/// template, placed on the first slot of the standing grid at rest; the touch rigs and
/// the input-devices manager stand as a race screen sets them up, in the arrows mode
/// with the default sensitivity, so the keys ramp as they do in a race. The car gets the
/// aids of the chosen level, and racing is allowed from the first frame. Main thread
/// only; one run at a time, since it installs its input as the running game's.
class PracticeRun {
public:
    struct Options {
        GameConstants::Tracks track = GameConstants::Tracks::CushinPushin;
        GameConstants::CarTypes car = GameConstants::CarTypes::WingedCar;
        GameConstants::SteeringAssistState assist = GameConstants::SteeringAssistState::FullAssist;
        float framesPerSecond = 50.f;
        float respawnTime = 3.f;  ///< s stalled or upside down before the game puts the car back
        ArrowKeyDriver::Settings driver;
        bool driven = true;  ///< false leaves the keys alone
    };

    explicit PracticeRun(const Options& options);
    ~PracticeRun();
    PracticeRun(const PracticeRun&) = delete;
    PracticeRun& operator=(const PracticeRun&) = delete;

    /// Runs one frame: the driver looks and presses (when driven), then the game steps.
    void Frame();
    double Now() const { return now_; }

    platform::World& GetWorld() { return *world_; }
    platform::CarKit& Kit() { return *kit_; }
    KALDCarControllerAI& Driver() { return *driver_; }
    ArrowKeyDriver& Keys() { return *keys_; }
    int Respawns() const { return respawns_; }

    /// The aids the game gives the player's car at `assist` on that car class and track.
    static platform::AssistSettings AidsFor(GameConstants::SteeringAssistState assist, GameConstants::CarTypes car,
                                            GameConstants::Tracks track);

private:
    Options options_;
    double now_ = 0.0;
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::World> world_;
    platform::CarKit* kit_ = nullptr;
    KALDCarControllerAI* driver_ = nullptr;
    std::unique_ptr<ArrowKeyDriver> keys_;
    int respawns_ = 0;
};
