#pragma once

#include <vector>

#include "ai/KALDCarControllerAITypes.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

class KALDCarControllInput;
class KALDCarControllInputPelko;

/// A car's driver and race state: it drives a computer car and keeps every car's lap,
/// time, position and finish.
///
/// What lives here so far: the type that the race root, the standings and the camera
/// refer to, and what the car's control chain needs of it: the constant kit-physics
/// values the kit adapter hands over, the front-wheel centre, the start release that
/// gives the player's car to the player's devices, and the flip and standstill watch of
/// the racing player's car. The driving itself comes with the AI driver.
class KALDCarControllerAI : public platform::Component {
public:
    using SubTrackChooseModes = KALDCarControllerAITypes::SubTrackChooseModes;

    /// The player's car counts as stalled below this.
    static constexpr float STANDSTILL_SPEED = 1.f;  ///< m/s

    int ExecutionOrder() const override { return StepOrder::AI_DRIVER; }

    std::vector<float> kFriction{1.f, 1.f};                                         ///< [0] cornering, [1] braking friction coefficient
    float h = 0.2f;                                                                 ///< ride-height factor of the downforce
    float cl = 0.3f;                                                                ///< lift coefficient
    float wingca = 0.f;                                                             ///< wing coefficient
    float maxSteerLock = 0.f;                                                       ///< degrees
    bool rollingStart = true;                                                       ///< the AI drives every car before a rolling start
    bool isPlayer = false;                                                          ///< the local human player's car
    bool endRace = false;                                                           ///< the car has finished
    float resetTime = 1.f;                                                          ///< s stalled or flipped before a respawn
    float resetTimer = 0.f;                                                         ///< s stalled or flipped so far
    platform::Handle<KALDCarControllInputPelko> KALDCarControllInputPelkoInstance;  ///< the kit adapter
    /// Raised after every respawn attempt, placed or not.
    platform::Event<> onRespawn;

    bool IsPlayer() const { return isPlayer; }
    void SetIsPlayer(bool flag) { isPlayer = flag; }
    void SetRespawnTimer(float time) { resetTime = time; }
    /// The start release has run.
    bool Released() const { return _runOnce; }

    /// Puts a "FrontKALDWheelsCenter" child at the centre of the front wheels.
    void KALDWheelsCenter(const std::vector<platform::Transform*>& frontWheels);
    platform::SceneObject* WheelsCenter() const { return wheelsCenter.Get(); }

    /// Once racing is allowed: hands the player's car to the player's devices, the
    /// standard input on and the kit adapter off. Runs once per car.
    void ReleaseAtStart();
    /// Counts the time the car lies on its side or roof or, for the racing player's car,
    /// stands still; past `resetTime` it respawns the car.
    void CheckIfCarIsFlipped(float deltaTime);
    /// Asks for the car to be put back on the track; raises `onRespawn`. Placement over
    /// the current waypoint comes with the lap tracker, so for now it gives false.
    bool FlipCar();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void FindSiblings();

    platform::Handle<KALDCarControllInput> carInputs;
    platform::Handle<platform::SceneObject> wheelsCenter;
    bool _runOnce = false;
};
