#include <algorithm>

#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicle/KALDWheel.h"

using platform::math::Clamp;
using platform::math::Lerp;

void KALDWheel::SetSuspension() {
    if (!body_) body_ = Owner().Root()->GetComponent<platform::Rigidbody>();
    const float mass = body_ ? body_->Mass() : 0.f;
    Fn_ = mass * massFraction * Gravity();
    springForce_ = Fn_ * springForceRatio;
    damping_ = springForce_ * dampingRatio;
    if (!Enabled()) return;
    SetUpWheelCollider();
    InitSlipMaxima();
}

// The collider carries the spring alone: its own grip is switched off, since the wheel
// adds the tyre force itself. Its spring gives the full-compression force at full travel.
void KALDWheel::SetUpWheelCollider() {
    platform::WheelCollider* collider = GetWheelCollider();
    if (!collider) return;
    collider->SetRadius(radius);
    const platform::TyreGripCurve off{0.f, 0.f, 0.f, 0.f, 0.f};
    collider->SetForwardGrip(off);
    collider->SetSidewaysGrip(off);
    collider->SetSuspensionDistance(suspensionTravel);
    collider->SetSpring(platform::WheelSpring{springForce_, damping_ / 10.f, 0.f});
}

platform::Vec3 KALDWheel::SuspensionForce(float scaledTravel) {
    const platform::Vec3 up = GetCamberTransform().Up();
    if (oldSuspension) {
        // Rough ground shakes the spring's rest point more the faster the car goes.
        platform::WheelCollider* collider = GetWheelCollider();
        const float bump = Clamp(Lerp(0.f, materialBumpFactor, localVelocity_.z / 10.f), 0.f, scaledTravel);
        effectiveRadius_ = radius - materialSinkFactor;
        if (collider && bump != 0.f) {
            platform::WheelSpring spring = collider->Spring();
            spring.restPosition = platform::math::Clamp01(GetWorld().GetRandom().Range(-bump, bump));
            collider->SetSpring(spring);
        }
        if (collider && collider->Radius() != effectiveRadius_) collider->SetRadius(effectiveRadius_);
        return up * suspensionForceInput;
    }
    effectiveRadius_ = radius - materialSinkFactor;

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
