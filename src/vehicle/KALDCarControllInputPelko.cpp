#include "vehicle/KALDCarControllInputPelko.h"

#include "ai/KALDCarControllerAI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/scene/SceneObject.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/StandardCarInput.h"

using platform::math::Clamp;

namespace {
// The AI's speed planning for a kit-integrated car: the kit takes care of top speed and
// gears, so the planner sees a high ceiling and three gear indices (reverse, neutral,
// drive) with no shift speeds.
constexpr float KIT_TOP_SPEED = 150.f;  ///< m/s
constexpr int KIT_GEAR_COUNT = 3;
constexpr float KIT_MAX_RPM = 1000.f;
constexpr int FIRST_FORWARD_GEAR = 2;

bool AnyAid(const KALDCarControllInput& hub) {
    return hub.auto1 || hub.auto2 || hub.auto3;
}
}  // namespace

void KALDCarControllInputPelko::OnCreate() {
    if (!drivetrain) drivetrain = Owner().GetComponent<platform::CarKit>();
    if (!standardInput) standardInput = Owner().GetComponent<StandardCarInput>();
    if (!carInputs) carInputs = Owner().GetComponent<KALDCarControllInput>();
    if (!carAI) carAI = Owner().GetComponent<KALDCarControllerAI>();
    if (KALDCarControllerAI* ai = carAI.Get()) {
        ai->kFriction = kfriction;
        ai->h = 0.2f;
        ai->cl = 0.3f;
        ai->wingca = 1.f;
    }
    if (KALDCarControllInput* hub = carInputs.Get()) hub->topSpeed = KIT_TOP_SPEED;
}

void KALDCarControllInputPelko::OnFirstFrame() {
    KALDCarControllInput* hub = carInputs.Get();
    if (StandardCarInput* standard = standardInput.Get(); standard && hub) standard->SetEnabled(hub->carPilot && !AnyAid(*hub));
    if (KALDCarControllerAI* ai = carAI.Get()) {
        ai->KALDWheelsCenter(frontWheels);
        ai->maxSteerLock = KIT_STEER_LOCK;
    }
    if (hub) {
        hub->gearRatiosLengthExternalPhysics = KIT_GEAR_COUNT;
        hub->maxRpmExternalPhysics = KIT_MAX_RPM;
        hub->gearSpeedsExternalCarPhysics.assign(KIT_GEAR_COUNT, 0.f);
    }
}

void KALDCarControllInputPelko::OnPhysicsStep() {
    platform::CarKit* kit = drivetrain.Get();
    KALDCarControllInput* hub = carInputs.Get();
    if (!kit || !hub) return;
    if (hub->carPilot)
        DrivePlayer(*kit, *hub);
    else
        DriveFromHub(*kit, *hub);
    // The player's pedals go straight to the kit, and the kit brakes on a reversed
    // throttle too: the hub shows what the kit applied, after it has been handed on. A
    // car driven from elsewhere keeps what it is told.
    if (kit->Drives()) hub->SetAppliedBrake(kit->AppliedBrake());
}

void KALDCarControllInputPelko::DriveFromHub(platform::CarKit& kit, const KALDCarControllInput& hub) {
    kit.SetSteer(hub.inputSteer);
    kit.SetHandbrake(hub.handbrake);
    const KALDCarControllerAI* ai = carAI.Get();
    if (KALDStatistics::GetCanRace() || (ai && ai->rollingStart)) {
        const bool forward = hub.targetGearExtarnelPhysics >= FIRST_FORWARD_GEAR;
        kit.SetThrottle(forward ? hub.inputTorque() : -hub.inputTorque());
        kit.SetBrake(hub.brake());
    } else {
        kit.SetThrottle(0.f);
        kit.SetBrake(1.f);
    }
    if (StandardCarInput* standard = standardInput.Get(); standard && standard->Enabled()) standard->SetEnabled(false);
}

void KALDCarControllInputPelko::DrivePlayer(platform::CarKit& kit, const KALDCarControllInput& hub) {
    if (StandardCarInput* standard = standardInput.Get(); standard && !standard->Enabled() && !AnyAid(hub)) standard->SetEnabled(true);
    // The pit-lane cap stays once set: the car leaves the pits at the limit and the
    // limit is the kit's ceiling from then on.
    if (hub.GetGoPits() && hub.GetCarSpeed() > KALDWPManager::GetPitMaxSpeed()) kit.SetSpeedLimit(KALDWPManager::GetPitMaxSpeed());
    if (AnyAid(hub)) DriveAids(kit, hub);
}

void KALDCarControllInputPelko::DriveAids(platform::CarKit& kit, const KALDCarControllInput& hub) {
    // Without its aid, a pedal follows the arrow key up and stays where it was left.
    if (hub.auto3) {
        kit.SetThrottle(hub.inputTorque());
    } else {
        float throttle = kit.Throttle();
        if (InputAxes::GetKey(platform::Key::Up)) throttle += ARROW_PEDAL_STEP;
        kit.SetThrottle(Clamp(throttle, 0.f, 1.f));
    }
    if (hub.auto1) {
        kit.SetBrake(hub.brake());
    } else {
        float brake = kit.Brake();
        if (InputAxes::GetKey(platform::Key::Down)) brake += ARROW_PEDAL_STEP;
        kit.SetBrake(Clamp(brake, 0.f, 1.f));
    }
    kit.SetSteer(hub.auto2 ? hub.inputSteer : Clamp(InputAxes::GetAxis(InputAxes::HORIZONTAL), -1.f, 1.f));
    kit.SetHandbrake(hub.handbrake);
}
