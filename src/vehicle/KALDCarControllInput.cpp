/*
 * Takes driving requests and turns them, once per physics step, into the values the car runs on.
 * The setters only store clamped requests; `OnPhysicsStep` latches throttle and brake, derives
 * speed from the body, lets the anti-lock edit the latched brake, then writes the wheels and runs
 * the stability filter over them. Creation finds the components and measures the car before any
 * step needs them.
 */
#include "vehicle/KALDCarControllInput.h"

#include <cmath>

#include "core/log/VOQDebug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

using platform::math::Clamp;

void KALDCarControllInput::setSteerInput(float SteerInput) {
    inputSteer = Clamp(SteerInput, -1.f, 1.f);
}
void KALDCarControllInput::setThrottleInput(float throttle) {
    _inputTorque = Clamp(throttle, 0.f, 1.f);
}
void KALDCarControllInput::setBrakeInput(float brake1) {
    _brake = Clamp(brake1, 0.f, 1.f);
}
void KALDCarControllInput::setHandBrakeInput(float Hbrake) {
    handbrake = Clamp(Hbrake, 0.f, 1.f);
}
void KALDCarControllInput::setClutchInput(float clutch) {
    inputClutch = Clamp(clutch, 0.f, 1.f);
}

// Which branch runs depends on timing: `OnFirstFrame` sets `isThirdPartyPhysics`, so a shift
// requested before it only stamps the time and leaves the target gear alone.
void KALDCarControllInput::shiftUp() {
    if (isThirdPartyPhysics)
        ++targetGearExtarnelPhysics;
    else
        lastShiftTime = float(GetWorld().GetTime().time);
}

void KALDCarControllInput::shiftDown() {
    if (isThirdPartyPhysics)
        --targetGearExtarnelPhysics;
    else
        lastShiftTime = float(GetWorld().GetTime().time);
}

void KALDCarControllInput::StartEngine() {
    VOQ::Log::VOQDebug::LogError("no engine to start");
}

float KALDCarControllInput::GetMaxRpms() const {
    VOQ::Log::VOQDebug::LogError("No engine");
    return 0.f;
}

void KALDCarControllInput::OnCreate() {
    if (!body) body = Owner().GetComponent<platform::Rigidbody>();
    myTransform = &GetTransform();
    carSize = MeasureCarSize();
    if (trailer) trailer->Owner().SetParent(nullptr);
    drivetrain = Owner().GetComponent<KALDDrivetrain>();
}

void KALDCarControllInput::OnEnable() {
    // A car made inactive (as the spawner makes every car) has its colliders outside the
    // physics, where they have no size yet: measure again once they are in.
    if (carSize.Size() == platform::Vec3{0.f}) carSize = MeasureCarSize();
}

// Moves the real transform for the duration of the loop, so the old pose has to be put back on
// each way out. Triggers are skipped because they are not part of the solid body.
platform::Bounds KALDCarControllInput::MeasureCarSize() const {
    // Measured with the car at the origin, unturned, so the world boxes of its colliders
    // are boxes in its own frame.
    platform::Transform& transform = GetTransform();
    const platform::Vec3 position = transform.Position();
    const platform::Quat rotation = transform.Rotation();
    transform.SetPositionAndRotation(platform::Vec3{0.f}, platform::math::Identity());
    // The box starts as a point at the car's origin, so the result always contains the origin: a
    // lone collider spanning y 0.3 to 1.4 gives a height of 1.4, not 1.1.
    platform::Bounds bounds{platform::Vec3{0.f}, platform::Vec3{0.f}};
    for (const platform::Collider* collider : Owner().GetComponentsInChildren<platform::Collider>(true)) {
        if (collider->IsTrigger()) continue;
        const platform::ColliderBounds box = collider->Bounds();
        bounds.Encapsulate(platform::Bounds::FromMinMax(box.min, box.max));
    }
    transform.SetPositionAndRotation(position, rotation);
    return bounds;
}

void KALDCarControllInput::OnFirstFrame() {
    if (!soundController) soundController = platform::Handle<KALDSoundController>(Owner().GetComponent<KALDSoundController>());
    if (topSpeed == 0.f) topSpeed = 10.f;
    if (!drivetrain) drivetrain = Owner().GetComponent<KALDDrivetrain>();
    isThirdPartyPhysics = true;
}

void KALDCarControllInput::OnPhysicsStep() {
    if (body) bodyVelocity = myTransform->InverseTransformDirection(body->Velocity());
    carSpeed = std::fabs(bodyVelocity.z);
    // Latching anew each step lets the anti-lock zero `actualBrake` without losing the driver's
    // request: `_brake` is untouched and applies again next step.
    actualInputTorque = _inputTorque;
    actualBrake = _brake;
    if (wheels.empty()) return;

    // Sees the previous step's ground contact on purpose: a wheel that lands this step
    // has no slip measure to trust yet.
    const float steer = SteerHelp(inputSteer);
    // One wheel with zero compression clears `onGround`, while `allTiresOffGround` survives only
    // if no wheel is compressed.
    onGround = true;
    allTiresOffGround = true;
    onTrack = false;
    if (useSimplePhysics) return;

    slipVelo = 0.f;
    for (const auto& handle : wheels) {
        KALDWheel* wheel = handle.Get();
        if (!wheel) continue;
        wheel->brake = actualBrake;
        wheel->handbrake = handbrake;
        wheel->steering = Clamp(steer, -1.f, 1.f);
        slipVelo += wheel->slipVelo;
        if (wheel->materialFriction == 1.f) onTrack = true;
        if (wheel->compression == 0.f)
            onGround = false;
        else
            allTiresOffGround = false;
    }
    // Must follow the loop, which writes the common brake to each wheel and would overwrite the
    // stability brake.
    escFilter();
    slipVelo /= float(wheels.size());
}
