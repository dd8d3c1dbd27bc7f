// Getting a car going again: an AI car that stands against a wall reverses out, and a car
// on its side or roof (or a racing human car that stalls) is put back over its waypoint,
// never onto another car.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using platform::SceneObject;
using platform::Vec3;

/// Degrees of roll and pitch inside which a car still counts as on its wheels.
constexpr float ROLL_LIMIT_LOW = 80.f, ROLL_LIMIT_HIGH = 280.f;
constexpr float PITCH_LIMIT_LOW = 35.f, PITCH_LIMIT_HIGH = 315.f;
/// The car's up axis still rises this steeply (the cosine of its tilt) or more: then roll and
/// pitch are both within 26 degrees, far inside the limits above.
constexpr float UPRIGHT_UP_Y = 0.9f;

/// Whether `rotation` is plainly upright, from its up axis's height alone: cos(pitch) times
/// cos(roll) is the up axis's y, so both angles are smaller than its arc cosine. The Euler
/// angles, which cost an arc tangent each, are only worked out for a car tilted further.
bool Upright(const platform::Quat& q) {
    return 1.f - 2.f * (q.x * q.x + q.z * q.z) >= UPRIGHT_UP_Y;
}

SceneObject* WaypointAt(const KALDWPManager::Waypoints* list, int index) {
    if (!list || index < 0 || std::size_t(index) >= list->size()) return nullptr;
    return (*list)[std::size_t(index)].Get();
}
}  // namespace

float KALDCarControllerAI::StepDeltaTime() const {
    return GetWorld().GetTime().deltaTime;
}

void KALDCarControllerAI::CheckDirection(const OpponentResult& o) {
    const KALDCarControllInput* hub = carInputs.Get();
    const float speed = hub ? hub->GetCarSpeed() : 0.f;
    if (!Stucked || justUnstucked) {
        if (!justUnstucked) resetTimer1 = speed < STANDSTILL_SPEED ? resetTimer1 + StepDeltaTime() : 0.f;
        if (resetTimer1 > resetTime1 && !justUnstucked) {
            Stucked = true;
            resetTimer1 = 0.f;
            UnstuckCar(o);
            onUnstuck.Raise();
        }
        return;
    }
    const bool freed = resetTimer1 > resetTime1 && speed > UNSTUCK_SUCCESS_SPEED;
    if (freed || resetTimer1 > UNSTUCK_LIMIT_FACTOR * resetTime1) {
        Stucked = false;
        resetTimer1 = 0.f;
        SelectGear(FIRST_GEAR, false);
        steering = 0.f;
        justUnstucked = true;
        onUnStucked.Raise();
        return;
    }
    UnstuckCar(o);
}

void KALDCarControllerAI::UnstuckCar(const OpponentResult&) {
    steering = 0.f;
    // The package's gearbox is asked for reverse and goes there through neutral.
    SelectGear(REVERSE, false);
    inputTorque = 1.f;
    brake = 0.f;
    throttle = 1.f;
    resetTimer1 += StepDeltaTime();
}

void KALDCarControllerAI::UnstuckSettling() {
    brake = 1.f;
    throttle = 0.f;
    steering = 0.f;
    resetTimer1 += StepDeltaTime();
    if (resetTimer1 <= resetTime1 / UNSTUCK_SETTLE_DIVISOR) return;
    resetTimer1 = 0.f;
    Stucked = false;
    justUnstucked = false;
    brake = 0.f;
    SelectGear(FIRST_GEAR);
}

void KALDCarControllerAI::CheckIfCarIsFlipped(float deltaTime) {
    FindSiblings();
    const platform::Transform& transform = GetTransform();
    const KALDCarControllInput* hub = carInputs.Get();
    const bool stalled = hub && hub->carPilot && KALDStatistics::GetCanRace() && hub->GetCarSpeed() < STANDSTILL_SPEED && !endRace;
    bool flipped = stalled;
    if (!flipped && !Upright(transform.LocalRotation())) {
        // The car's own Euler angles, each 0..360: z is the roll, x the pitch (nose down positive).
        const Vec3 angles = transform.LocalEulerAngles();
        const float roll = angles.z;
        const float pitch = angles.x;
        flipped = (roll > ROLL_LIMIT_LOW && roll < ROLL_LIMIT_HIGH) || (pitch > PITCH_LIMIT_LOW && pitch < PITCH_LIMIT_HIGH);
    }
    resetTimer = flipped ? resetTimer + deltaTime : 0.f;
    if (resetTimer <= resetTime) return;
    FlipCar();
    if (platform::Rigidbody* body = myBody.Get(); body && alwaysRespawn) body->SetVelocity(transform.Forward() * respawnSpeed);
}

bool KALDCarControllerAI::FlipCar() {
    const bool placed = CheckFlipCar();
    onRespawn.Raise();
    return placed;
}

bool KALDCarControllerAI::CheckFlipCar() {
    const Vec3 up = platform::math::UP;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    // Without a path the car is righted where it stands.
    Vec3 target = GetTransform().Position() + up * respawnHeight;
    Vec3 forward = GetTransform().Forward();
    const SceneObject* waypoint = nullptr;
    float height = respawnHeight;
    if (tracker && track) {
        if (tracker->onPits) {
            waypoint = WaypointAt(KALDWPManager::GetWaypointsPitsList(), tracker->currentWaypointPit);
        } else {
            const int n = int(track->waypointsSerialized.size());
            const int s = tracker->currentWaypointS;
            if (s <= 0) height = LAP_LINE_RESPAWN_HEIGHT;
            waypoint = WaypointAt(&track->waypointsSerialized, s <= 0 ? s + n - 1 : s);
        }
    }
    if (waypoint) {
        const platform::Transform& at = waypoint->GetTransform();
        // Without `respawnAtWP` the spot is the world's origin; the heading is still the waypoint's.
        target = respawnAtWP ? at.Position() + up * height : up * respawnHeight;
        forward = at.Forward();
    }
    if (RespawnBlocked(target)) return false;
    PlaceCar(target, forward);
    resetTimer1 = 0.f;
    resetTimer = 0.f;
    Stucked = false;
    inputTorque = 0.f;
    SelectGear(FIRST_GEAR);
    ZeroSideOffsets();
    return true;
}

bool KALDCarControllerAI::RespawnBlocked(const Vec3& target) {
    const Vec3 up = platform::math::UP;
    const std::vector<platform::RaycastHit> hits = platform::Physics::SphereCastAll(
        GetWorld(), target + up * RESPAWN_CAST_RISE, RESPAWN_CAST_RADIUS_FACTOR * carDepth, -up, respawnHeight + RESPAWN_CAST_EXTRA);
    SceneObject* own = Owner().Root();
    const bool blocked = std::any_of(hits.begin(), hits.end(), [own](const platform::RaycastHit& hit) {
        if (!hit.collider) return false;
        SceneObject* root = hit.collider->Owner().Root();
        return root != own && root->CompareTag(CAR_TAG);
    });
    if (!blocked) return false;
    Stucked = false;
    // Leaving a reversing car in reverse would back it away from the spot it waits for.
    SelectGear(FIRST_GEAR);
    resetTimer = resetTime - RESPAWN_RETRY_DELAY;
    return true;
}

void KALDCarControllerAI::PlaceCar(const Vec3& target, const Vec3& forward) {
    KALDCarControllInput* hub = carInputs.Get();
    SceneObject* trailer = hub && hub->trailer ? &hub->trailer->Owner() : nullptr;
    if (trailer) {
        trailer->SetParent(&Owner());
        trailer->GetTransform().SetLocalRotation(platform::math::Identity());
    }
    GetTransform().SetPositionAndRotation(target, platform::math::LookRotation(forward));
    if (platform::Rigidbody* body = myBody.Get()) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
    if (trailer) trailer->SetParent(nullptr);
}

void KALDCarControllerAI::ZeroSideOffsets() {
    overtakeOffsetX = overtakeOffsetX1 = overtakeOffsetX2 = overtakeOffsetX3 = 0.f;
}

void KALDCarControllerAI::ResetOvertakeOffsets() {
    ZeroSideOffsets();
}

void KALDCarControllerAI::RespawnAtWaypoint(int waypointToRespawn, bool useRelativePosition, bool resetSpeedToZero) {
    KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!tracker || !track || track->waypointsSerialized.empty()) return;
    const int n = int(track->waypointsSerialized.size());
    const int index = std::clamp(waypointToRespawn, 0, n - 1);
    const SceneObject* waypoint = WaypointAt(&track->waypointsSerialized, index);
    if (!waypoint) return;
    const platform::Transform& at = waypoint->GetTransform();
    Vec3 target = at.Position() + platform::math::UP * respawnHeight;
    if (useRelativePosition)
        target += at.Right() * tracker->RelativeWaypointPositionSideways.x;
    else
        ZeroSideOffsets();
    if (RespawnBlocked(target)) return;
    PlaceCar(target, at.Forward());
    if (platform::Rigidbody* body = myBody.Get()) {
        if (resetSpeedToZero) {
            SelectGear(FIRST_GEAR);
        } else {
            const KALDCarControllInput* hub = carInputs.Get();
            body->SetVelocity(GetTransform().Forward() * (hub ? hub->GetCarSpeed() : 0.f));
        }
    }
    tracker->currentWaypointS = tracker->currentWaypointLaps = tracker->currentWaypointB = index;
    tracker->previousWaypoint = tracker->previousWaypointSteer = index;
    tracker->currentWaypoint = index + 2 < n ? index + 2 : 2;
    const auto limit = [](const std::vector<std::int32_t>& indices, int at) {
        return at >= 0 && std::size_t(at) < indices.size() ? indices[std::size_t(at)] : 0;
    };
    tracker->currentWaypointLeftOnCar = limit(track->currentWaypointLeft1, index);
    tracker->currentWaypointRightOnCar = limit(track->currentWaypointRight1, index);
    tracker->currentWaypointLeft = limit(track->currentWaypointLeft1, tracker->currentWaypoint);
    tracker->currentWaypointRight = limit(track->currentWaypointRight1, tracker->currentWaypoint);
}
