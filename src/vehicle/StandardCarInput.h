#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class CarKit;
}

/// The player's path into the vehicle-physics kit.
///
/// Each physics step, while enabled, it reads the player's named axes (`InputAxes`), or
/// the external controller's pedals through the input-devices manager, shapes throttle
/// and brake, and writes the kit's steer, throttle, brake and handbrake in that order.
/// Near standstill the brake pedal drives backwards, and rolling backwards the throttle
/// pedal brakes. The throttle of the single signed axis is held within `MinThrottle` ..
/// `MaxThrottle`, which the throttle bands set by speed. The reset key puts the car back
/// on its wheels at the next physics step.
class StandardCarInput : public platform::Component {
public:
    enum class ThrottleAndBrakeInput : std::int32_t { SingleAxis = 0, SeparateAxes = 1 };
    /// m/s, and pedal travel, below which the car counts as standing and a pedal as idle.
    static constexpr float STANDSTILL = 0.1f;

    int ExecutionOrder() const override { return StepOrder::STANDARD_INPUT; }

    platform::Handle<platform::CarKit> target;  ///< the kit written each step; found on the object when enabled
    bool continuousForwardAndReverse = true;    ///< near standstill the brake drives backwards
    ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";  ///< positive throttle, negative brake
    std::string throttleAxis = "Fire2";
    std::string brakeAxis = "Fire3";
    std::string handbrakeAxis = "Jump";
    platform::Key resetVehicleKey = platform::Key::Return;
    bool m_doReset = false;   ///< a reset waits for the next physics step
    float MinThrottle = 0.f;  ///< lower clamp of the single axis's throttle
    float MaxThrottle = 1.f;  ///< upper clamp of the single axis's throttle

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    struct Pedals {
        float throttle = 0.f;
        float brake = 0.f;
    };
    Pedals ReadPedals() const;
    Pedals ForwardAndReverse(Pedals pedals, float forwardSpeed) const;
};
