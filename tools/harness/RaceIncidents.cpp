/*
 * Stages mishaps by acting straight on a car's transform, rigid body, control inputs and respawn
 * settings. Each function stands alone and takes effect before it returns. A car without a rigid
 * body is still moved or turned, but its velocities are left out.
 */
#include "harness/RaceIncidents.h"

#include <limits>

#include "ai/KALDCarControllerAI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace math = platform::math;
using platform::Vec3;

namespace {

/// m below the track at which a car set aside is kept: beyond any driver's look ahead
/// or behind.
constexpr float ASIDE_DEPTH = 2'000.f;
/// m within which a placement counts as done.
constexpr float PLACED = 0.05f;

platform::Rigidbody* BodyOf(KALDCarControllerAI& car) {
    return car.Owner().GetComponent<platform::Rigidbody>();
}

}  // namespace

namespace RaceIncidents {

bool BreakDown(KALDCarControllerAI& car, int waypoint) {
    const KALDWPManager::Waypoints* line = KALDWPManager::GetWaypointsList();
    if (!line || waypoint < 0 || static_cast<std::size_t>(waypoint) >= line->size()) return false;
    const platform::SceneObject* spot = (*line)[static_cast<std::size_t>(waypoint)].Get();
    if (!spot) return false;
    car.RespawnAtWaypoint(waypoint, false, true);
    const Vec3 target = spot->GetTransform().Position() + math::UP * car.respawnHeight;
    // Whether the respawn worked is judged by where the car now stands: more than 5 cm from the
    // spot above the waypoint means it was not placed, and its driver stays enabled.
    if (math::Distance(car.GetTransform().Position(), target) > PLACED) return false;
    car.SetEnabled(false);
    // Set after the driver is disabled, so that these values follow its last ones: no throttle,
    // full brake and handbrake, neutral gear.
    if (KALDCarControllInput* hub = car.GetCarInputs()) {
        hub->SetInputTorque(0.f);
        hub->setThrottleInput(0.f);
        hub->SetBrake(1.f);
        hub->handbrake = 1.f;
        hub->inputSteer = 0.f;
        hub->activateNitro = false;
        hub->targetGearExtarnelPhysics = KALDCarControllerAI::NEUTRAL;
    }
    return true;
}

void Spin(KALDCarControllerAI& car, float degrees, float yawRate) {
    platform::Transform& transform = car.GetTransform();
    platform::Rigidbody* body = BodyOf(car);
    const Vec3 velocity = body ? body->Velocity() : Vec3(0.f);
    // Multiplying on the left turns the car about the world's vertical, even on a slope. The
    // velocity read beforehand is written back, so a car doing 20 m/s that is turned by 90 degrees
    // slides sideways at 20 m/s.
    transform.SetRotation(math::AngleAxis(degrees, math::UP) * transform.Rotation());
    if (body) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(math::UP * (yawRate * math::DEG_TO_RAD));
    }
}

void RollOver(KALDCarControllerAI& car, float lift) {
    platform::Transform& transform = car.GetTransform();
    // Multiplying on the right rolls the car about its own length, which keeps its heading.
    transform.SetPositionAndRotation(transform.Position() + math::UP * lift, transform.Rotation() * math::AngleAxis(180.f, math::FORWARD));
    if (platform::Rigidbody* body = BodyOf(car)) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
}

void SetAside(KALDCarControllerAI& car) {
    car.SetRespawnTimer(std::numeric_limits<float>::max());
    car.respawnOutOfLimitMaxDistance = 0.f;
    if (platform::Rigidbody* body = BodyOf(car)) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
        // Made kinematic so that gravity and collisions no longer move it; the velocities are
        // cleared while the body is still dynamic.
        body->SetIsKinematic(true);
    }
    car.GetTransform().SetPositionAndRotation(car.GetTransform().Position() - math::UP * ASIDE_DEPTH, math::Identity());
}

}  // namespace RaceIncidents
