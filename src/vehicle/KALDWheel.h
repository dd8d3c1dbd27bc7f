#pragma once

#include <string>

#include "platform/scene/Component.h"

/// The racing package's wheel component. Only what the input hub exchanges with a wheel
/// each physics step lives here so far: the hub writes the brake, handbrake and steering
/// and reads the slip, surface and suspension results. The wheel's own step comes with
/// the wheel model.
class KALDWheel : public platform::Component {
public:
    std::string wheelPosition;           ///< "FL", "FR", "RL" or "RR"
    float brake = 0.f;                   ///< 0..1, written by the hub
    float handbrake = 0.f;               ///< 0..1, written by the hub
    float steering = 0.f;                ///< -1..1, written by the hub
    float slipVelo = 0.f;                ///< m/s, slip velocity of the last step
    float slipRatio = 0.f;               ///< longitudinal slip of the last step
    float maxSlip = 1.f;                 ///< slip ratio at the tyre's peak
    float materialFriction = 1.f;        ///< friction factor of the surface under the wheel
    float compression = 0.f;             ///< 0 when the wheel hangs free
    float brakeFrictionTorque = 1500.f;  ///< N·m of full brake
};
