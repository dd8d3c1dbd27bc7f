// The driver's physics step: it measures the car and, for a car the AI drives, runs the
// controller that turns the speed plan, the opponents and the racing line into steering,
// throttle, brake, gear and nitro requests in the car's input hub.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDPlayerControls.h"
#include "vehicle/KALDWheel.h"

namespace {
using driving::NO_LIMIT;
using platform::Vec3;
using platform::math::Clamp;
using platform::math::Clamp01;
using platform::math::Lerp;

constexpr float MS_TO_KMH = 3.6f;
/// The side-offset step is the inverse of three times the speed in km/h.
constexpr float OFFSET_STEP_SPEED_FACTOR = 3.f;
/// The acceleration filter follows a change over a tenth of a second.
constexpr float G_FILTER_RATE = 10.f;
constexpr float DRIFT_RAD_TO_DEG = 57.29578f;
/// s over which the throttle rises from 0 to 1: on the track, and in the pit lane.
constexpr float THROTTLE_RISE_TIME = 0.2f;
constexpr float THROTTLE_RISE_TIME_PITS = 2.f;
/// Negative: the throttle falls by 100 a second, so a cut takes one step.
constexpr float THROTTLE_FALL_TIME = -0.01f;
/// m/s above which the drift cut applies.
constexpr float DRIFT_CUT_SPEED = 2.f;
/// Combined unit slip of a package tyre past which it slides sideways, and spins.
constexpr float TYRE_SLIDE = 1.f;
constexpr float TYRE_SPIN = 0.3f;
/// The corner scale every car takes over at the finish.
constexpr float FINISHED_CORNERING_FACTOR = 0.8f;
/// Look-ahead share of the speed never falls below this share of the top speed.
constexpr float LOOKAHEAD_MIN_SPEED_SHARE = 0.1f;

/// The human driver's pedals as the throttle assist reads them: the throttle as the
/// controls' family measures it (the pedal position on an analogue axis, the ramped
/// request otherwise) and the brake; both at rest without the package's player controls.
struct Pedals {
    float throttle = 0.f;
    float brake = 0.f;
};
Pedals PlayerPedals(const KALDCarControllInput& hub) {
    const KALDPlayerControls* controls = hub.GetPlayerControls();
    if (!controls) return {};
    const bool analogue = controls->controlType == KALDPlayerControls::ControlType::Analogue;
    return {analogue ? controls->Car.ThrottleInput() : controls->Car.Throttle(), controls->Car.Brake()};
}
}  // namespace

const driving::Waypoints* KALDCarControllerAI::RacingLine() const {
    const KALDWPManager* track = waypointscharged.Get();
    // On a sub-track the car follows that sub-track's line.
    if (const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get(); track && tracker && tracker->currentTrack > 0)
        return tracker->waypoints();
    return track ? &track->waypointsSerialized : nullptr;
}

float KALDCarControllerAI::GetLookahead() const {
    const KALDCarControllInput* hub = carInputs.Get();
    const float v = hub ? hub->GetCarSpeed() : 0.f;
    const float top = hub ? hub->GetTopSpeed() : 0.f;
    // A car at rest with no top speed yet: 0/0, which weighs nothing.
    const float share = Clamp(driving::OrIfNaN(v / top, 0.f), LOOKAHEAD_MIN_SPEED_SHARE, 1.f);
    return LookAheadConst + v * LOOKAHEAD_FACTOR * share;
}

void KALDCarControllerAI::OnPhysicsStep() {
    FindSiblings();
    if (KALDStatistics::GetCanRace() && isPlayer && !endRace) {
        GeneralCalculations();
        return;
    }
    KALDCarControllInput* hub = carInputs.Get();
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (!center || !tracker || !hub) return;
    if (!driving::WaypointAt(RacingLine(), tracker->currentWaypointB)) return;

    if (!overrideAutoBrake) hub->auto1 = autoBrake;
    hub->overrideBrake = autoBrake;
    hub->auto2 = autoSteering;
    hub->auto3 = autoThrottle;

    VerifyOnTrack();
    lookAheadDistance = GetLookahead();
    if (drivetrain) {
        if (!isExternalCarPhysics) getFriction();
    } else if (!isExternalCarPhysics) {
        return;
    }
    GeneralCalculations();

    const float dt = StepDeltaTime();
    const Vec3 v = hub->bodyVelocity;
    const float gx = Lerp(0.f, v.x - lastVelocity.x, dt * G_FILTER_RATE);
    const float gz = Lerp(0.f, v.z - lastVelocity.z, dt * G_FILTER_RATE);
    totalGForce = {driving::OrIfNaN(gx / gravity, 0.f), driving::OrIfNaN(gz / gravity, 0.f)};
    lastVelocity = v;

    if (respawn) CheckIfCarIsFlipped(dt);
    driftAngle = std::atan2(v.x, v.z) * DRIFT_RAD_TO_DEG;

    if ((!hub->carPilot || autoBrake || autoSteering || autoThrottle) && !isNetworkCar) {
        // No engine start is asked for: the package's engine, like the kit's, always runs.
        controllerAI();
    }
    if (const platform::Transform* s = driving::WaypointAt(RacingLine(), tracker->currentWaypointS))
        overtakeOffsetX3 = s->InverseTransformPoint(GetTransform().Position()).x;
}

void KALDCarControllerAI::VerifyOnTrack() {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (!tracker) return;
    onTrack = !(tracker->RelativeWaypointPositionLeftOnCar.x < 0.f || tracker->RelativeWaypointPositionRightOnCar.x > 0.f);
}

void KALDCarControllerAI::getFriction() {
    // The racing package's own wheels: grip from the peak-force terms of each tyre's
    // coefficients over its load, on the surface it stands on.
    if (kFriction.size() < 2) kFriction.resize(2);
    kFriction[0] = kFriction[1] = 0.f;
    tireSlipRatio = tireSlipAngle = false;
    float lowestCornering = NO_LIMIT, lowestGrip = NO_LIMIT;
    const platform::Rigidbody* body = myBody.Get();
    const float bodyMass = body ? body->Mass() : 0.f;
    int count = 0;
    for (const platform::Handle<KALDWheel>& handle : wheels) {
        const KALDWheel* wheel = handle.Get();
        if (!wheel) continue;
        ++count;
        const float slip = std::fabs(wheel->UnitSlip() + wheel->UnitAngle());
        if (slip > TYRE_SLIDE) tireSlipAngle = true;
        if (slip > TYRE_SPIN) tireSlipRatio = true;
        if (doitOnce) {
            kFriction[1] += wheel->friction1;
            kFriction[0] = wheel->friction;
        } else {
            const float fz = wheel->massFraction * bodyMass * gravity * 0.001f;  // kN
            const platform::Collider* ground = wheel->GetHit().collider.Get();
            const float m = ground && ground->Material() ? ground->Material()->friction : 1.f;
            const float b1 = driving::ValueAt(&wheel->b, 1, 0.f), b2 = driving::ValueAt(&wheel->b, 2, 0.f);
            const float a1 = driving::ValueAt(&wheel->a, 1, 0.f), a2 = driving::ValueAt(&wheel->a, 2, 0.f);
            // 0/0 on a wheel that carries no load: it gives no grip.
            kFriction[1] += driving::OrIfNaN(fz * (fz * b1 + b2) * m / (fz * 1000.f), 0.f);
            kFriction[0] = driving::OrIfNaN(m * fz * (fz * a1 + a2) / (fz * 1000.f), 0.f);
        }
        if (kFriction[0] != 0.f && kFriction[0] < lowestCornering) lowestCornering = kFriction[0];
        tireBrakeForce += wheel->brakeFrictionTorque / wheel->radius / std::max(wheel->radius / wheel->inertia / 0.09f, 0.95f);
        lowestGrip = std::min(lowestGrip, driving::ValueAt(&wheel->b, 2, NO_LIMIT));
    }
    if (count == 0) return;
    // The mass comes with the first step's calculations: until then the sum stands.
    if (mass > 0.f) tireBrakeForce /= mass;
    kFriction[1] /= float(count);
    kFriction[0] = lowestCornering;
    tyreWear = lowestGrip;
}

void KALDCarControllerAI::GeneralCalculations() {
    KALDCarControllInput* hub = carInputs.Get();
    const float v = hub ? hub->GetCarSpeed() : 0.f;
    // At rest the quotient is infinite and the largest step applies.
    overtakeOffsetIncrement =
        driving::ClampStep(1.f / (v * MS_TO_KMH * OFFSET_STEP_SPEED_FACTOR), overtakeOffsetIncrementMin, overtakeOffsetIncrementMax);

    const KALDWPManager* track = waypointscharged.Get();
    const bool openTrack = track && !track->AutoClose;
    if (!endRace && (Lap > KALDStatistics::totalLaps || (openTrack && Lap >= 2))) {
        CorneringSpeedFactor = FINISHED_CORNERING_FACTOR;
        Lap = KALDStatistics::totalLaps;
        if (hub && hub->carPilot) {
            // A human was driving: the AI keeps the car on its present line.
            if (const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get())
                overtakeOffsetX3 = tracker->RelativeWaypointPositionSideways.x;
        }
        if (hub) hub->carPilot = false;
        endRace = true;
        if (!isExternalCarPhysics) {
            // The AI drives the package's gearbox from now on; the engine sound winds down.
            if (KALDDrivetrain* engine = drivetrain.Get()) {
                engine->automaticClucth = true;
                engine->automatic = false;
            }
            if (KALDSoundController* sound = hub ? hub->GetSoundController() : nullptr) sound->raceEnded = true;
        }
        KALDStatistics::ForceStandingsUpdate();
        onRaceEnd.Raise();
    }

    if (kFriction.size() < 2) return;
    mu = kFriction[0] * CorneringSpeedFactor;
    c = kFriction[1] * gravity;
    if (!isExternalCarPhysics) {
        c = std::min(c, tireBrakeForce);
        const platform::Rigidbody* tank = FuelTank();
        if (const platform::Rigidbody* body = myBody.Get()) mass = body->Mass() + (tank ? tank->Mass() : 0.f);
    }
    d = (CW + CA * (c / gravity)) / mass;
    currentSpeedSqr = v * v;
}

void KALDCarControllerAI::controllerAI() {
    KALDCarControllInput* hub = carInputs.Get();
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (!hub || !tracker) return;
    const bool canRace = KALDStatistics::GetCanRace();
    const float dt = StepDeltaTime();
    const float now = float(GetWorld().GetTime().time);

    if (enableDAC && !endRace)
        DoDac();
    else if (CorneringSpeedFactorDAC != 1.f)
        CorneringSpeedFactorDAC = 1.f;

    const OpponentResult o = GetOpponentsAvoidance();
    GetObstacleAvoidance();
    if (!hub->carPilot || (autoThrottle && autoBrake)) CheckDirection(o);

    if (!Stucked) {
        inputTorque = Clamp01(GetAccel());
        const KALDManager* root = GetManager();
        if (root && root->raceModes == KALDManager::RaceModes::CaptureTheFlag && racePosition < KALDStatistics::racePositionFlag)
            inputTorque *= 0.5f;
        // A full target keeps the ramp rising (and clamped) instead of dropping.
        if (inputTorque == 1.f) inputTorque = 2.f;

        const float rise = tracker->onPits ? THROTTLE_RISE_TIME_PITS : THROTTLE_RISE_TIME;
        throttle += dt / (inputTorque > throttle ? rise : THROTTLE_FALL_TIME);

        brake = Clamp01(GetObstacleCollisionPrevent(collisionPreventBrakeFilter(GetBrake(), o)));

        const float v = hub->GetCarSpeed();
        const float grip = kFriction.size() >= 2 ? (kFriction[0] + kFriction[1]) * 0.5f : 0.f;
        if (std::hypot(totalGForce.x, totalGForce.y) > grip && v > DRIFT_CUT_SPEED) throttle -= dt / driftingThrotleFactor;
        if (tireSlipAngle) throttle -= dt / driftingThrotleFactor;
        if (!onTrack && !copMode) throttle *= offTrackThrottleMulpilier;

        if (!hub->GetOnGround() && canRace) {
            jumpThrottleTimer = now;
            wasJumping = true;
        } else if (wasJumping && now - jumpThrottleTimer < jumpThrottleTime) {
            throttle *= jumpThrottleMulpilier;
        } else {
            wasJumping = false;
        }
        throttle = Clamp01(throttle);

        if ((canRace || rollingStart) && !hub->carPilot) ChooseGear(*hub);
        SteeringCalculation(o);
    }
    PitRequest();

    if (justUnstucked)
        UnstuckSettling();
    else
        steering = Clamp(steering, -1.f, 1.f);

    const KALDWPManager* track = waypointscharged.Get();
    const bool openTrack = track && !track->AutoClose;
    if ((!canRace && !rollingStart) || (openTrack && endRace && !rollingStart)) {
        if (openTrack && endRace) throttle = 0.f;
        steering = 0.f;
        brake = 1.f;
        SelectGear(NEUTRAL);
        Stucked = false;
        resetTimer1 = 0.f;
    }

    if (!hub->carPilot) {
        hub->inputSteer = steering;
        hub->SetBrake(brake);
        hub->SetInputTorque(throttle);
    } else {
        if (autoSteering) hub->inputSteer = steering;
        if (autoBrake) hub->SetBrake(brake);
        if (autoThrottle && (autoBrake || isExternalCarPhysics)) {
            // A kit car, or one whose brake the AI also holds, takes the AI's throttle as it is.
            hub->SetInputTorque(throttle);
        } else if (autoThrottle) {
            // The throttle assist alone, on the racing package's drivetrain: the AI's throttle
            // drives only while the player touches neither pedal.
            const Pedals pedals = PlayerPedals(*hub);
            const bool idle = pedals.throttle == 0.f && pedals.brake == 0.f;
            hub->SetInputTorque(idle ? throttle : 0.f);
            KALDDrivetrain* engine = drivetrain.Get();
            const bool automatic = engine && engine->automatic;
            if ((canRace || rollingStart) && automatic && engine->gear == KALDDrivetrain::REVERSE) {
                // Reversing, the player's throttle drives, and the brake channel is taken from
                // the player's controls: the AI's throttle brakes while the pedals rest.
                hub->SetInputTorque(pedals.throttle);
                hub->SetBrake(idle ? throttle : pedals.brake);
                if (!originalAutoBrake && !hub->auto1) hub->auto1 = overrideAutoBrake = true;
            } else if ((canRace || rollingStart) && !originalAutoBrake && hub->auto1) {
                hub->auto1 = overrideAutoBrake = false;
            }
            // Standing in neutral with the pedals at rest, the AI's throttle pulls away in first.
            if ((canRace || rollingStart) && automatic && idle && engine->gear < FIRST_GEAR && throttle > 0.f && hub->GetCarSpeed() < 1.f)
                engine->gear = engine->gearWanted = FIRST_GEAR;
        }
    }

    if (!overrideNitroInput) hub->activateNitro = !hub->carPilot && throttle >= 1.f && canRace && racePosition != 1;
}

void KALDCarControllerAI::ChooseGear(KALDCarControllInput& hub) {
    if (!isExternalCarPhysics) {
        if (KALDDrivetrain* engine = drivetrain.Get()) ChooseDrivetrainGear(hub, *engine);
        return;
    }
    const float v = hub.GetCarSpeed();
    const std::vector<float>& speeds = hub.gearSpeedsExternalCarPhysics;
    int g = hub.targetGearExtarnelPhysics;
    if (!driving::InRange(speeds.size(), g)) return;
    if (v >= speeds[std::size_t(g)] * shiftUpFactor && g != 0 && g < hub.gearRatiosLengthExternalPhysics - 1) {
        SelectGear(g + 1);
    } else if (v <= speeds[std::size_t(g)] * shifFactor && g > FIRST_GEAR) {
        while (g > FIRST_GEAR && v <= speeds[std::size_t(g)] * shifFactor) --g;
        SelectGear(g);
    }
}
