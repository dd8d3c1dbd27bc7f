#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicle/KALDWheel.h"

using platform::math::Lerp;

void KALDWheel::SetSuspension() {
    if (!body_) body_ = Owner().Root()->GetComponent<platform::Rigidbody>();
    const float mass = body_ ? body_->Mass() : 0.f;
    Fn_ = mass * massFraction * Gravity();
    springForce_ = Fn_ * springForceRatio;
    damping_ = springForce_ * dampingRatio;
    if (!Enabled()) return;
    InitSlipMaxima();
}

platform::Vec3 KALDWheel::SuspensionForce(float scaledTravel) {
    const platform::Vec3 up = GetCamberTransform().Up();
    effectiveRadius_ = radius - materialSinkFactor;
    if (oldSuspension) return up * suspensionForceInput;

    // The damper softens as the compression speeds up; the spring stiffens as it
    // compresses, and the bump stop takes what goes past full compression.
    const float damperRate = compresionRatio < 0.f ? newSuspensionRebound : newSuspensionBounce;
    const float damperFactor = Lerp(newSuspensionDampFactorMax, newSuspensionDampFactorMin, compresionRatio + 0.5f);
    const float springFactor = Lerp(newSuspensionSpringFactorMin, newSuspensionSpringFactorMax, compression);
    float force = damperRate * damperFactor * compresionRatio + compression * scaledTravel * springFactor * newSuspensionSpring;
    if (overTravel_ > 0.f) force += overTravel_ * scaledTravel * newSuspensionBumpStopRate;
    normalForce = std::max(force, 0.f);
    return up * (force + suspensionForceInput);
}
