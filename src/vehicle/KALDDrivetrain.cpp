/*
 * Turns the hub's throttle, clutch and gear requests into torque and spin on the powered wheels,
 * once per physics step. A step settles the gear first, then derives engine speed from the mean
 * wheel spin through the current ratio, and last feeds torque and engine inertia back to those
 * wheels. The gear logic therefore works with the engine speed of the previous step. Both gearbox
 * modes share one shift routine, which needs repeated calls because a change stops in neutral and
 * finishes on a later step.
 */
#include "vehicle/KALDDrivetrain.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDWheel.h"
#include "vehicle/StepOrder.h"

using platform::math::Clamp;

namespace {
constexpr float RAD_PER_S_TO_RPM = 60.f / (2.f * platform::math::PI);
constexpr float CLUTCH_ENGAGE_LIMIT = 0.3f;  ///< a manual clutch pedal above this keeps a gear from engaging
constexpr float EMPTY_TANK = 1e-3f;          ///< kg: a tank holding no more than this is dry
}  // namespace

// After the hub has latched this step's throttle, before the wheels turn spin into force.
int KALDDrivetrain::ExecutionOrder() const {
    return StepOrder::INPUT_HUB + 40;
}

float KALDDrivetrain::Now() const {
    return float(GetWorld().GetTime().time);
}

void KALDDrivetrain::OnCreate() {
    hub_ = Owner().GetComponent<KALDCarControllInput>();
    // Starting from the hub's present target keeps it from being read as a shift request on the
    // first step.
    if (const KALDCarControllInput* hub = hub_.Get()) hubTarget_ = hub->targetGearExtarnelPhysics;
    if (gearSpeed.empty()) FillGearSpeeds();
}

// Uses the largest powered wheel. With 7000 rpm (733 rad/s), first gear 3.4 * 3.9 and a 0.3 m
// radius, the result is about 16.6 m/s. Reverse and neutral stay 0.
void KALDDrivetrain::FillGearSpeeds() {
    float radius = 0.f;
    for (const auto& handle : poweredWheels)
        if (const KALDWheel* wheel = handle.Get()) radius = std::max(radius, wheel->radius);
    gearSpeed.assign(gearRatios.size(), 0.f);
    if (radius <= 0.f || finalDriveRatio == 0.f) return;
    for (std::size_t g = 2; g < gearRatios.size(); ++g)
        if (gearRatios[g] != 0.f) gearSpeed[g] = maxRPM / RAD_PER_S_TO_RPM / std::fabs(gearRatios[g] * finalDriveRatio) * radius;
}

float KALDDrivetrain::Fuel() const {
    const platform::Rigidbody* tank = fuelTank.Get();
    return tank ? tank->Mass() : 0.f;
}

// A car without a tank never counts as dry, so it can drive without fuel.
bool KALDDrivetrain::OutOfFuel() const {
    return fuelTank && Fuel() <= EMPTY_TANK;
}

void KALDDrivetrain::BurnFuel(float dt) {
    platform::Rigidbody* tank = fuelTank.Get();
    if (!fuelConsumption || !tank || OutOfFuel() || maxRPM <= 0.f) return;
    // At half throttle and half of maxRPM the defaults give 0.06 * (0.1 + 0.9 * 0.5) * 0.5 =
    // 0.0165 kg/s.
    const float burn = fuelPerSecond * fuelConsumptionMultiplier * (idleFuelShare + (1.f - idleFuelShare) * throttle) * rpm / maxRPM;
    tank->SetMass(std::max(tank->Mass() - burn * dt, 0.f));
}

void KALDDrivetrain::changeGearToTarget(int wantedGear, float shiftSpeed) {
    gearWanted = wantedGear;
    if (gear == gearWanted) return;
    const float now = Now();
    if (gear == NEUTRAL) {
        // The initial lastTimeShifted of -100 lets the first gear engage at once instead of
        // waiting out a shift.
        if (now - lastTimeShifted <= shiftSpeed) return;
        if (!automaticClucth && clutchInput >= CLUTCH_ENGAGE_LIMIT) return;
        gear = gearWanted;
        // Already set when the change began in another gear, so engaging the new one does not
        // raise the sound signal a second time.
        if (!isShiftting) {
            // Also for reverse: the sound only tells a change from none.
            shiftingSoundSignal = isShiftting = shiftingUpSoundSignal = shiftingUp = true;
        }
        lastTimeShifted = now;
        return;
    }
    if (gearWanted < gear) {
        shiftingDown = shiftingDownSoundSignal = true;
    } else {
        shiftingUp = shiftingUpSoundSignal = true;
    }
    isShiftting = shiftingSoundSignal = true;
    gear = NEUTRAL;
    lastTimeShifted = now;
}

void KALDDrivetrain::AutomaticGear(const KALDCarControllInput& hub) {
    int wanted = gearWanted;
    if (gear == NEUTRAL && gearWanted == NEUTRAL) {
        // Held on the brake (as on the grid), the car stays in neutral.
        if (throttle > 0.f && hub.GetBrakeInput() <= 0.f) wanted = 2;
    } else if (gear >= 2 && gearWanted >= 2) {
        // At 50 rad/s first gear turns the engine at about 6330 rpm, above 6200; second then gives
        // about 3910, clear of the 3000 downshift limit.
        if (rpm > shiftUpRPM && gear < LastGear()) wanted = gear + 1;
        if (rpm < shiftDownRPM && gear > 2) wanted = gear - 1;
    }
    changeGearToTarget(wanted, shiftTime);
}

void KALDDrivetrain::ManualGear(KALDCarControllInput& hub) {
    // A change of the hub's target is a shift request; a request made on the gearbox
    // itself stands until the next one.
    if (hub.targetGearExtarnelPhysics != hubTarget_) gearWanted = Clamp(hub.targetGearExtarnelPhysics, REVERSE, LastGear());
    changeGearToTarget(gearWanted, shiftTime);
    // Writing the clamped gear back stops the hub's target running past the last gear: with seven
    // ratios, a request for 7 becomes 6.
    hub.targetGearExtarnelPhysics = hubTarget_ = gearWanted;
}

void KALDDrivetrain::OnPhysicsStep() {
    KALDCarControllInput* hub = hub_.Get();
    if (!hub || gearRatios.empty()) return;
    const float dt = platform::Time::PHYSICS_STEP;
    throttle = Clamp(hub->inputTorque(), 0.f, 1.f);
    throttlePlatePosition = throttle;
    clutchInput = Clamp(hub->GetClutchInput(), 0.f, 1.f);
    if (automatic)
        AutomaticGear(*hub);
    else
        ManualGear(*hub);
    // The flags outlast the engagement by another shiftTime, because engaging restarts the timer.
    if (gear != NEUTRAL && isShiftting && Now() - lastTimeShifted > shiftTime) isShiftting = shiftingUp = shiftingDown = false;

    // gear is public and can be written directly, so the index is clamped before it reaches the
    // vector.
    const int index = Clamp(gear, 0, LastGear());
    const float ratio = gearRatios[std::size_t(index)] * finalDriveRatio;
    const float engaged = automaticClucth ? 1.f : clutchInput;
    float spin = 0.f, slip = 0.f;
    int count = 0;
    for (const auto& handle : poweredWheels) {
        if (const KALDWheel* wheel = handle.Get()) {
            spin += wheel->angularVelocity;
            slip += wheel->slipRatio;
            ++count;
        }
    }
    if (count == 0) return;
    spin /= float(count);
    slipRatio = slip / float(count);
    lastRpm = rpm;
    // Neutral has ratio 0 and so reads minRPM. The upper clamp lets rpm land exactly on maxRPM,
    // which the limiter test below relies on.
    rpm = Clamp(std::fabs(spin * ratio) * RAD_PER_S_TO_RPM, minRPM, maxRPM);
    // The limiter cuts the drive at the top of the range.
    const float crank = rpm >= maxRPM || OutOfFuel() ? 0.f : throttle * maxTorque * engaged;
    engineLoad = throttle;
    maxPower = crank * rpm / RAD_PER_S_TO_RPM;
    BurnFuel(dt);
    // Inertia grows with the ratio squared: in first, 0.3 * 13.26² is about 52.7 kg·m², or 26.4
    // for each of two wheels.
    const float inertiaShare = engineInertia * ratio * ratio * engaged / float(count);
    for (const auto& handle : poweredWheels) {
        KALDWheel* wheel = handle.Get();
        if (!wheel) continue;
        wheel->isPoweredWheel = true;
        wheel->drivetrainInertia = inertiaShare;
        wheel->driveTorque = crank * ratio / float(count);
        wheel->driveFrictionTorque = 0.f;
        // The negative reverse ratio makes this torque negative, which spins the wheels backwards.
        wheel->angularVelocity += wheel->driveTorque * dt / (wheel->GetInertia() + wheel->drivetrainInertia);
    }
}

void KALDDrivetrain::OnLateFrame() {
    // Heard once: the sound reads the signal in the frame the change happened.
    shiftingSoundSignal = false;
}
