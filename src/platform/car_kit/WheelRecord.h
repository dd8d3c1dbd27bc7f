#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"

namespace platform {

class Collider;

/// What one wheel did in the last physics step. The kit writes it each step
/// it runs; anyone may write it while the kit is off (a car driven from
/// elsewhere fills it in for its dust and sound).
struct WheelRecord {
    bool grounded = false;
    Vec3 hitPoint{0.f};             ///< m, world: where the tyre meets the ground
    Vec3 hitNormal{0.f, 1.f, 0.f};  ///< world unit vector of the ground there
    Handle<Collider> collider;      ///< the ground under the wheel
    Vec3 contactVelocity{0.f};      ///< m/s, world: of the car's material at the contact
    float load = 0.f;               ///< N along the ground's normal
    float downforceRatio = 0.f;     ///< load / static load: 1 at rest on flat ground
    float combinedSlip = 0.f;       ///< normalised: 1 at the tyre curve's peak
    float slipAngle = 0.f;          ///< degrees, positive when the contact slides right
    float slipRatio = 0.f;          ///< (wheel speed - ground speed) / ground speed; -1 locked
    float compression = 0.f;        ///< m of travel above full droop
    float spinSpeed = 0.f;          ///< rad/s, positive rolling forwards
    float spinAngle = 0.f;          ///< degrees the wheel has turned, for drawing
    Vec3 force{0.f};                ///< N, world: the tyre's ground force on the car
};

}  // namespace platform
