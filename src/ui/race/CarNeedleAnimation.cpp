#include "ui/race/CarNeedleAnimation.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

void CarNeedleAnimation::OnCreate() {
    initRotation_ = StartingRotation;
}

void CarNeedleAnimation::OnLateFrame() {
    timer_ += GetWorld().GetTime().deltaTime;
    // A cycle of no length would divide by zero: the needle rests at the curve's start.
    const float cycles = AnimationCycleDuration > 0.f ? timer_ / AnimationCycleDuration : 0.f;
    const float t = cycles - std::floor(cycles);
    Owner().GetTransform().SetLocalEulerAngles(
        {initRotation_.x, initRotation_.y, initRotation_.z + RotationCurve.Evaluate(t) * MaxAngleRotation});
}

void CarNeedleAnimation::OnDisable() {
    timer_ = 0.f;
    Owner().GetTransform().SetLocalEulerAngles(initRotation_);
}
