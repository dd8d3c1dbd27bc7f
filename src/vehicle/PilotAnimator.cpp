/*
 * Turns the kit's steer angle into a state and a normalised time, and plays that state anew each
 * frame. Direction and amount come from the same guarded ratio, so they agree on what centre and
 * unusable input mean. Creation caches the state hashes and stops playback; frames do nothing
 * until it has finished.
 */
#include "vehicle/PilotAnimator.h"

#include <algorithm>
#include <cmath>

#include "core/util/ComponentHelpers.h"
#include "platform/car_kit/CarKit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Animator.h"

using VOQ::Util::Helpers::ComponentHelpers;

namespace {

/// Signed share of full lock; 0 when it cannot be told.
float Ratio(float steerAngle, float maxSteerAngle) {
    if (!(maxSteerAngle != 0.f)) return 0.f;
    const float r = steerAngle / maxSteerAngle;
    // A NaN or infinite quotient becomes 0, which poses the figure as "Right" at time 0.
    return std::isfinite(r) ? r : 0.f;
}

}  // namespace

bool PilotAnimator::IsRight(float steerAngle, float maxSteerAngle) {
    return Ratio(steerAngle, maxSteerAngle) >= 0.f;
}

float PilotAnimator::SteerShare(float steerAngle, float maxSteerAngle) {
    // The sign is dropped because IsRight carries it: -15 of 30 degrees gives 0.5, and 40 of 30 is
    // held at 1.
    return std::min(std::abs(Ratio(steerAngle, maxSteerAngle)), 1.f);
}

void PilotAnimator::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, AnimatorInstance);
    ComponentHelpers::CheckReferenceSet(this, CarController);
    ComponentHelpers::CheckReferenceSet(this, PilotHelmetMeshRenderer);
    _leftSteeringHash = platform::Animator::HashOf(LEFT_ANIMATION_KEY);
    _rightSteeringHash = platform::Animator::HashOf(RIGHT_ANIMATION_KEY);
    AnimatorInstance->SetSpeed(0.f);
    // Set last, so a throw from the checks above leaves OnFrame idle.
    ready_ = true;
}

void PilotAnimator::OnFrame() {
    if (!ready_) return;
    platform::Animator* animator = AnimatorInstance.Get();
    platform::CarKit* kit = CarController.Get();
    if (!animator || !kit) return;
    const float angle = kit->SteerAngle();
    const float max = kit->MaxSteerAngle();
    animator->Play(IsRight(angle, max) ? _rightSteeringHash : _leftSteeringHash, platform::Animator::ALL_LAYERS, SteerShare(angle, max));
}
