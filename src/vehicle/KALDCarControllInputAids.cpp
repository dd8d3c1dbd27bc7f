/*
 * Holds the driving aids and the set-up that depends on the car's geometry. In a physics step
 * `SteerHelp` may release the latched brake before it reaches the wheels, and `escFilter` may
 * afterwards replace the brake of a single rear wheel. Both work from the speed and velocity
 * `OnPhysicsStep` has just measured.
 */
#include <cmath>
#include <limits>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"
#include "vehicle/KALDWheel.h"

using platform::math::Clamp;

namespace {
// The anti-lock keeps its hands off a car slower than this, and the stability control
// off one slower than ESC_MIN_SPEED: at walking pace a locked wheel is harmless.
constexpr float ABS_MIN_SPEED = 6.f;            ///< m/s
constexpr float ESC_MIN_SPEED = 8.f;            ///< m/s
constexpr float ESC_DRIFT_ANGLE = 3.f;          ///< degrees of drift before a rear wheel brakes
constexpr float ESC_MAX_BRAKE_TORQUE = 2000.f;  ///< N·m the stability brake may ask of a wheel
}  // namespace

float KALDCarControllInput::SteerHelp(float steer) {
    // With a wheel off the ground the brake passes through unfiltered and `absTriggered` keeps its
    // last value.
    if (!onGround) return steer;
    absTriggered = false;
    steerHelpTriggered = false;
    for (const auto& handle : wheels) {
        const KALDWheel* wheel = handle.Get();
        if (!wheel || ABSSlip == 0.f || !absEnable || actualBrake == 0.f) continue;
        // With `ABSSlip` at 0.45 the factor is 0.55, so slip at twice `maxSlip` gives 1.1 and
        // releases the brake, while 1.5 times gives 0.825 and does not.
        const float r = std::fabs(wheel->slipRatio / wheel->maxSlip) * (1.f - ABSSlip);
        if (r > 1.f && carSpeed > ABS_MIN_SPEED && actualBrake > 0.f) {
            // One slipping wheel releases the brake for the whole car; the zero also makes the
            // remaining wheels skip the test.
            actualBrake = 0.f;
            absTriggered = true;
        }
    }
    return Clamp(steer, -1.f, 1.f);
}

void KALDCarControllInput::escFilter() {
    escTriggered = false;
    // Computed before the early return, so `GetDriftAngle` stays current with the filter switched
    // off. Moving 1 m/s right at 10 m/s forward gives about 5.7 degrees, past the threshold.
    driftAngle = std::atan2(bodyVelocity.x, bodyVelocity.z) * platform::math::RAD_TO_DEG;
    if (escFactor == 0.f || !escEnable || carSpeed <= ESC_MIN_SPEED) return;
    const auto brakeWheel = [this](int index) {
        if (KALDWheel* wheel = wheels[std::size_t(index)].Get()) {
            // The upper bound turns the torque limit into a share of this wheel's brake: at a
            // `brakeFrictionTorque` of 5000 it is 0.4, so a factor of 0.5 is cut to 0.4.
            wheel->brake = Clamp(escFactor, 0.f, ESC_MAX_BRAKE_TORQUE / wheel->brakeFrictionTorque);
            escTriggered = true;
        }
    };
    if (driftAngle > ESC_DRIFT_ANGLE) brakeWheel(wheelRR);
    if (driftAngle < -ESC_DRIFT_ANGLE) brakeWheel(wheelRL);
}

// Corners come from the signs of the wheel's position in the car's frame. A wheel exactly on
// either axis matches no branch and keeps its previous label.
void KALDCarControllInput::findKALDWheelsPosition() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        KALDWheel* wheel = wheels[i].Get();
        if (!wheel) continue;
        const platform::Vec3 local = myTransform->InverseTransformPoint(wheel->GetTransform().Position());
        if (local.x < 0.f && local.z > 0.f) {
            wheel->wheelPosition = "FL";
        } else if (local.x > 0.f && local.z > 0.f) {
            wheel->wheelPosition = "FR";
        } else if (local.x < 0.f && local.z < 0.f) {
            wheel->wheelPosition = "RL";
            wheelRL = int(i);
        } else if (local.x > 0.f && local.z < 0.f) {
            wheel->wheelPosition = "RR";
            wheelRR = int(i);
        }
    }
}

float KALDCarControllInput::tractionFilter(float accel) {
    tclTriggered = false;
    if (carSpeed < TCLminSPD) return accel;
    const float p = (1.f - TCLSlip) * -std::numeric_limits<float>::max();
    if (p > 1.f) {
        tclTriggered = true;
        return Clamp(1.5f - p, 0.f, 1.f);
    }
    return accel;
}

void KALDCarControllInput::SetCenterOfMass() {
    platform::Rigidbody* rigidbody = body.Get();
    if (platform::SceneObject* marker = centerOfMass.Get(); marker && rigidbody)
        rigidbody->SetCenterOfMass(marker->GetTransform().LocalPosition() * GetTransform().LocalScale());
    const platform::Vec3 size = carSize.Size();
    if (KALDCarDamage* damage = carDamage.Get()) {
        damage->carDepth = size.z;
        damage->carWidth = size.x;
        damage->carHeight = size.y;
    }
    if (!rigidbody) return;
    // A solid box of the car's size and mass, scaled by the template's factor.
    const float m = rigidbody->Mass() / 12.f;
    // Each axis uses the two dimensions across it: 1200 kg in a box 2 wide, 1 high and 4 long
    // gives m = 100 and an inertia of 1700, 2000 and 500 before the factor.
    const platform::Vec3 inertia{m * (size.y * size.y + size.z * size.z), m * (size.x * size.x + size.z * size.z),
                                 m * (size.x * size.x + size.y * size.y)};
    rigidbody->SetInertiaTensor(inertia * inertiaFactor);
}
