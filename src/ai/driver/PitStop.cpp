// The pit stop of a car with the racing package's own drivetrain and wheels: the request
// when fuel or grip runs low, the swing into the car's own box on the pit lane, the stop
// with its refuelling and tyre change under a jack, and the release. The tracker leads the
// car onto the pit lane and off it again; kit cars never ask for a stop.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

namespace {
using platform::Vec3;
using platform::math::Lerp;

/// Position frozen across the ground and every turn frozen: the car can settle on the
/// jack and back onto its wheels, but goes nowhere.
constexpr platform::FreezeAxes PIT_LOCK =
    platform::FreezeAxes::PositionX | platform::FreezeAxes::PositionZ | platform::FreezeAxes::Rotation;
constexpr float FUEL_RATE = 8.f;              ///< fuel mass per second into the tank
constexpr float TYRE_TIMER_RATE = 4.f;        ///< tyre-change timer units per second
constexpr float JACK_PLACE_TIME = 1.f;        ///< timer units while the jack is put under the car
constexpr float JACK_RISE_TIME = 3.f;         ///< timer units while it rises
constexpr float JACK_START_DEPTH = 0.8f;      ///< m below the box where the jack starts
constexpr float JACK_RISE_STEP = 0.05f;       ///< m per call
constexpr float JACK_TOP_DEPTH = 0.5f;        ///< m below the box, plus a wheel radius and the clearance, where it stops
constexpr float JACK_CLEARANCE = 0.2f;        ///< m
constexpr float NEW_TYRE_GRIP = 0.8f;         ///< of the template's peak grip: new tyres start cold
constexpr float BOX_HEADING_TOLERANCE = 3.f;  ///< degrees off the box's heading at which a car may stop
constexpr float DRIVE_THROUGH_MARGIN = 1.1f;  ///< corner speed over this on the lane
constexpr float BOX_MARGIN = 1.5f;            ///< and near the box
constexpr float DRIVE_THROUGH_EASE = 0.01f;   ///< per second, towards the lane's limit
constexpr float OFFSET_DECAY = 0.5f;          ///< per second, of the side offsets on the lane
constexpr float BOX_TRIGGER_DEPTH = -50.f;    ///< m: a box's trigger out of every car's way

const platform::Transform* PitWaypoint(int i) {
    return driving::WaypointAt(KALDWPManager::GetWaypointsPitsList(), i);
}
}  // namespace

void KALDCarControllerAI::PitRequest() {
    const KALDWPManager* track = waypointscharged.Get();
    KALDCarControllInput* hub = carInputs.Get();
    if (isExternalCarPhysics || !track || !track->pitsActive || !hub) return;
    if (hub->carPilot && !(autoSteering && pitsAutopilot)) return;
    const platform::Rigidbody* tank = FuelTank();
    const KALDWheel* first = wheels.empty() ? nullptr : wheels.front().Get();
    const bool lowFuel = tank && tank->Mass() < fuelTankCapacity * fuelloadPorcentage;
    const bool worn = first && tyreWear < first->originalB2 * tyrechangePorcentage;
    if ((lowFuel || worn) && Lap != KALDStatistics::totalLaps) hub->SetGoPits(true);
}

void KALDCarControllerAI::SetJack(platform::SceneObject* jack) {
    carup = platform::Handle<platform::SceneObject>(jack);
}

platform::Rigidbody* KALDCarControllerAI::FuelTank() const {
    const KALDDrivetrain* engine = drivetrain.Get();
    return engine ? engine->fuelTank.Get() : nullptr;
}

void KALDCarControllerAI::LockInBox() {
    platform::Rigidbody* body = myBody.Get();
    if (!body) return;
    if (body->Constraints() != PIT_LOCK) body->SetConstraints(PIT_LOCK);
    // A frozen axis takes no new push but keeps the motion the body had: the car is held
    // still in its box, free only to settle.
    body->SetVelocity(Vec3(0.f, body->Velocity().y, 0.f));
    body->SetAngularVelocity(Vec3(0.f));
}

void KALDCarControllerAI::ReleaseFromBox() {
    if (platform::Rigidbody* body = myBody.Get()) body->SetConstraints(platform::FreezeAxes::None);
}

void KALDCarControllerAI::PitLaneSteering(const OpponentResult& o) {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
    if (!tracker || !pits || pits->empty()) return;
    onTrack = true;
    const int count = int(pits->size());
    const int current = std::clamp(tracker->currentWaypointPit, 0, count - 1);
    const int previous = std::clamp(current - 1, 0, count - 1);
    const platform::Transform* at = PitWaypoint(current);
    Vec3 target = at ? at->Position() : Vec3(0.f);
    Vec3 behind = PitWaypoint(previous) ? PitWaypoint(previous)->Position() : target;
    const int k = std::max(1, KALDWPManager::pitStopSector);
    const bool boxMode = !(driveThroughPits || current + k < myPit || myPit + 2 * k < current);
    if (boxMode && at) {
        const auto swing = [&](int i) {
            return platform::math::Clamp01(std::sin(float(i + k - myPit) / float(k) * platform::math::PI * 0.5f));
        };
        target += at->Right() * KALDWPManager::pitoffset * swing(current);
        behind += at->Right() * KALDWPManager::pitoffset * swing(previous);
    }
    steering = angleSteer = getSteer(target, behind, o, true, boxMode);

    const KALDCarControllInput* hub = carInputs.Get();
    const float dt = StepDeltaTime();
    const float v = std::max(hub ? hub->GetCarSpeed() : 0.f, maxSpeedPit);
    const auto cornerSpeed = [&](int i) {
        return GetMaxSpeed(i, driving::ValueAt(KALDWPManager::radiusPit.Get(), i, driving::NO_LIMIT), *pits);
    };
    const float lane = KALDWPManager::pitMaxSpeed;
    // The lane's limit is eased towards, never lifted: above it the corner speed stands.
    const auto driveThrough = [&] {
        const float m = cornerSpeed(current) / DRIVE_THROUGH_MARGIN;
        maxSpeedPit = m > lane ? m : Lerp(v, lane, dt * DRIVE_THROUGH_EASE);
    };
    const platform::Transform* box = PitWaypoint(myPit);
    const bool pastBox = current >= myPit && box && box->InverseTransformPoint(GetTransform().Position()).z > 0.f;
    if (driveThroughPits) {
        timerTyreChange = 0.f;
        driveThrough();
    } else if (pastBox) {
        if (alreadyPit) {
            isPitting = false;
            const float m = cornerSpeed(current) / BOX_MARGIN;
            maxSpeedPit = m > lane ? m : Lerp(m, lane, dt);
        } else {
            const float off = platform::math::Angle(GetTransform().Rotation(), box->Rotation());
            if ((off < BOX_HEADING_TOLERANCE || isPitting || myPit < tracker->currentWaypointS) && pitting()) {
                maxSpeedPit = 0.f;
                isPitting = true;
                resetTimer1 = 0.f;
                Stucked = false;
            }
        }
    } else {
        timerTyreChange = 0.f;
        if (current + k < myPit || myPit < current)
            driveThrough();
        else
            maxSpeedPit = cornerSpeed(current) / BOX_MARGIN;
    }
    for (float* offset : {&overtakeOffsetX, &overtakeOffsetX1, &overtakeOffsetX2, &overtakeOffsetX3})
        *offset = Lerp(*offset, 0.f, dt * OFFSET_DECAY);
}

bool KALDCarControllerAI::pitting() {
    bool fuelPending = false;
    if (chargeFuel) {
        if (isExternalCarPhysics) {
            fuelLoad();
        } else if (const platform::Rigidbody* tank = FuelTank(); tank && tank->Mass() < fuelTankCapacity) {
            fuelLoad();
            fuelPending = true;
        }
    }
    // A kit car's stop never ends: it has neither tank nor tyres to change.
    if (isExternalCarPhysics) {
        alreadyPit = false;
        return true;
    }
    const bool tyresDone = tyreChange();
    if (fuelPending || !tyresDone) {
        alreadyPit = false;
        return true;
    }
    alreadyPit = true;
    ReleaseFromBox();
    return false;
}

bool KALDCarControllerAI::fuelLoad() {
    LockInBox();
    platform::Rigidbody* tank = FuelTank();
    if (isExternalCarPhysics || !tank) return true;
    tank->SetMass(tank->Mass() + FUEL_RATE * platform::Time::PHYSICS_STEP);
    return false;
}

bool KALDCarControllerAI::tyreChange() {
    timerTyreChange += TYRE_TIMER_RATE * platform::Time::PHYSICS_STEP;
    const platform::Transform* box = PitWaypoint(myPit);
    const platform::Transform* centre = GetCenter();
    platform::SceneObject* jack = carup.Get();
    platform::Collider* jackCollider = jack ? jack->GetComponent<platform::Collider>() : nullptr;
    const float boxHeight = box ? box->Position().y : GetTransform().Position().y;
    const Vec3 middle = centre ? centre->Position() : GetTransform().Position();
    if (timerTyreChange < JACK_PLACE_TIME) {
        LockInBox();
        if (jack) {
            jack->GetTransform().SetPositionAndRotation(Vec3(middle.x, boxHeight - JACK_START_DEPTH, middle.z), GetTransform().Rotation());
            if (jackCollider) jackCollider->SetEnabled(true);
        }
    }
    if (timerTyreChange < JACK_RISE_TIME && jack) {
        const KALDWheel* first = wheels.empty() ? nullptr : wheels.front().Get();
        const float top = boxHeight - JACK_TOP_DEPTH + (first ? first->radius : 0.f) + JACK_CLEARANCE;
        platform::Transform& lift = jack->GetTransform();
        if (lift.Position().y < top) {
            lift.SetPosition(lift.Position() + lift.Up() * JACK_RISE_STEP);
            lift.SetPosition(Vec3(middle.x, lift.Position().y, middle.z));
        }
    }
    if (!(timerTyreChange > pitsTime)) return false;
    if (drivetrain) {
        for (const platform::Handle<KALDWheel>& handle : wheels) {
            KALDWheel* wheel = handle.Get();
            if (!wheel || wheel->wheelPosition.empty()) continue;
            const char end = wheel->wheelPosition.front();
            if (!((end == 'F' && changeFrontTires) || (end == 'R' && changeRearTires))) continue;
            if (wheel->b.size() > 2) wheel->b[2] = wheel->originalB2 * NEW_TYRE_GRIP;
            wheel->tyreTemp = 0.f;
            wheel->tyreHot = 0.f;
        }
    }
    ReleaseFromBox();
    if (jack) {
        jack->GetTransform().SetPosition(Vec3(0.f));
        if (jackCollider) jackCollider->SetEnabled(false);
    }
    return true;
}

platform::Routine KALDCarControllerAI::StartPitting() {
    while (!alreadyPit && pitting()) {
        isPitting = true;
        co_await platform::NextFrame();
    }
    isPitting = false;
    if (const platform::Transform* box = PitWaypoint(myPit))
        if (platform::Collider* trigger = box->Owner().GetComponent<platform::Collider>())
            trigger->SetCenter(Vec3(0.f, BOX_TRIGGER_DEPTH, 0.f));
}

platform::Vec3 KALDCarControllerAI::Interp(float t, const std::vector<platform::Vec3>& points) {
    const int n = int(points.size());
    if (n < 4) return n > 0 ? points[std::size_t(std::clamp(int(t * float(n)), 0, n - 1))] : Vec3(0.f);
    const int i = std::min(int(std::floor(t * float(n - 3))), n - 4);
    const float u = t * float(n - 3) - float(i);
    const Vec3& a = points[std::size_t(i)];
    const Vec3& b = points[std::size_t(i + 1)];
    const Vec3& c = points[std::size_t(i + 2)];
    const Vec3& d = points[std::size_t(i + 3)];
    return 0.5f * ((-a + 3.f * b - 3.f * c + d) * (u * u * u) + (2.f * a - 5.f * b + 4.f * c - d) * (u * u) + (-a + c) * u + 2.f * b);
}

void KALDCarControllerAI::getWaypointsPits() {
    const KALDWPManager::Waypoints* line = KALDWPManager::GetWaypointsList();
    platform::SceneObject* markers = GetWorld().FindObject(PIT_MARKERS_NAME);
    if (!line || !markers) return;
    std::vector<platform::Transform*> hierarchy;
    markers->VisitDepthFirst(true, [&](const platform::SceneObject& object) {
        hierarchy.push_back(&const_cast<platform::SceneObject&>(object).GetTransform());
        return true;
    });
    const int N = int(hierarchy.size());
    // Each marker faces the next, so that its side axis points across the lane.
    for (int i = 1; i + 1 < N; ++i) hierarchy[std::size_t(i)]->LookAt(hierarchy[std::size_t(i + 1)]->Position());
    const platform::Transform* entrance = driving::WaypointAt(line, KALDWPManager::pitEntrance);
    const platform::Transform* exit = driving::WaypointAt(line, KALDWPManager::pitExit);
    if (!entrance || !exit || N < 2) return;
    pts.clear();
    pts.push_back(entrance->Position());
    pts.push_back(entrance->Position());
    for (int i = 1; i <= N - 2; ++i) {
        const platform::Transform& marker = *hierarchy[std::size_t(i)];
        pts.push_back(i == pitNumber ? marker.Position() + marker.Right() * KALDWPManager::pitoffset : marker.Position());
    }
    pts.push_back(exit->Position());
    pts.push_back(exit->Position());
    const int samples = std::max(1, KALDWPManager::numsegmentsPit);
    const int count = int(pts.size());
    for (int j = 0; j < samples; ++j) {
        const float t = float(j) / float(samples);
        if (std::min(int(std::floor(t * float(count - 3))), count - 4) == pitNumber) {
            myPit = j;
            break;
        }
    }
    // A human driver's box carries a trigger of the car's size: leaving it restarts the
    // tyre-change timer. It is parked below the box, as the stop routine leaves it.
    const KALDCarControllInput* hub = carInputs.Get();
    const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
    const KALDWPManager* track = waypointscharged.Get();
    if (!hub || !hub->carPilot || !track || !pits || !driving::InRange(pits->size(), myPit)) return;
    if (platform::SceneObject* box = (*pits)[std::size_t(myPit)].Get()) {
        auto& trigger = box->AddComponent<platform::BoxCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetSize(Vec3(carWidth, carHeight, carDepth));
        trigger.SetCenter(Vec3(track->pitoffset1, BOX_TRIGGER_DEPTH, 0.f));
    }
}
