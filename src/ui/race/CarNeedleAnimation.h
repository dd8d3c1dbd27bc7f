#pragma once

#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

/// Swings its object's needle about the local z axis, one cycle of `RotationCurve` every
/// `AnimationCycleDuration` s of game time, by up to `MaxAngleRotation` degrees from
/// `StartingRotation`. Switched off, it returns to its starting rotation and starts its
/// next cycle from the beginning.
class CarNeedleAnimation : public platform::Component {
public:
    platform::Vec3 StartingRotation{0.f};  ///< local Euler degrees
    float MaxAngleRotation = 5.f;          ///< degrees
    float AnimationCycleDuration = 1.f;    ///< s
    platform::Curve RotationCurve;         ///< swing factor by fraction of the cycle, 0..1

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    float timer_ = 0.f;  ///< s
    platform::Vec3 initRotation_{0.f};
};
