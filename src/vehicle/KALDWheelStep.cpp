/*
 * Runs one physics step of a wheel: finds the ground, turns the contact into spring compression
 * and slip, and pushes the car body with the result. OnPhysicsStep sets the order: a probe fills
 * the contact record, compression is measured, UpdateMaxSlips picks the slip peaks for the load,
 * then RoadForce, SuspensionForce and ApplyDrivingForces follow. State is carried between steps,
 * so on the ray suspension the tyre works with the normalForce the previous step left. A wheel
 * without ground takes the Airborne path, which clears loads and slip and integrates the spin
 * itself.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

using platform::Vec3;
using platform::math::Clamp;
using platform::math::Clamp01;
using platform::math::Lerp;

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
constexpr float TINY = std::numeric_limits<float>::denorm_min();

// Off-ground and free-rolling wheels lose spin to their friction torque without
// overshooting through zero.
float Decayed(float omega, float delta) {
    return std::fabs(omega) > delta ? omega - std::copysign(delta, omega) : 0.f;
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
}  // namespace

void KALDWheel::DecaySpin(float delta) {
    angularVelocity = Decayed(angularVelocity, delta);
}

// Compression is cleared too, so the landing step measures its compression rate from a fully
// extended spring. Brakes still slow the spin here, and the caller returns straight after, so
// rotation advances once per step.
bool KALDWheel::Airborne(float dt) {
    Fy = Fx = 0.f;
    camber_ = 0.f;
    normalForce = 0.f;
    compresionRatio = 0.f;
    compression = 0.f;
    roadforce = 0.f;
    (oldSuspension ? hit : hit1).collider = {};
    const float torque = frictionTorque + brakeFrictionTorque * brake + handbrakeFrictionTorque * handbrake;
    DecaySpin(dt * torque / (inertia + drivetrainInertia));
    slipAngle = slipRatio = slipVelo = 0.f;
    rotation += angularVelocity * dt;
    firstStep_ = false;
    return true;
}

float KALDWheel::StepCamber() const {
    if (suspensionType == SuspensionType::Old) return CamberAngle;
    const float cosine = Clamp(glm::dot(groundNormal_, -GetCamberTransform().Right()), -1.f, 1.f);
    // A quarter turn minus the arc cosine gives the lean: a cosine of 0.087 reads as about 5
    // degrees. The clamp above keeps rounding from pushing acos out of its domain, which would
    // give NaN.
    const float measured = (platform::math::PI / 2.f - std::acos(cosine)) * RAD_TO_DEG;
    return isLeft ? -measured : measured;
}

bool KALDWheel::ProbeWheelCollider(Vec3& contactPoint) {
    const platform::WheelCollider* collider = GetWheelCollider();
    platform::WheelContact contact;
    if (!collider || !collider->GetGroundHit(contact)) return false;
    hit = GroundHit{contact.collider,         contact.point,       contact.normal,      0.f, contact.forward, contact.sideways,
                    std::fabs(contact.force), contact.forwardSlip, contact.sidewaysSlip};
    hit.distance = glm::dot(GetTransform().Position() - contact.point, GetTransform().Up());
    contactPoint = contact.point;
    return true;
}

bool KALDWheel::ProbeRay(Vec3& contactPoint, const Vec3& p, const Vec3& up) {
    platform::World& world = GetWorld();
    platform::RaycastHit ground;
    bool grounded = platform::Physics::Raycast(world, p, -up, suspensionTravel + effectiveRadius_, ground, layers);
    if (!grounded) {
        // effectiveRadius_ is radius less the sink factor, so the first ray ends short on soft
        // ground. This search uses the full radius: with travel 0.2, radius 0.35 and sink 0.05 the
        // reaches are 0.50 and 0.55. It also reports triggers, which the loop skips.
        platform::Physics::RaycastAll(world, p, -up, suspensionTravel + radius, hits_, layers, platform::TriggerQuery::Collide);
        for (const platform::RaycastHit& candidate : hits_) {
            if (candidate.collider && !candidate.collider->IsTrigger()) {
                ground = candidate;
                grounded = true;
                break;
            }
        }
    }
    if (!grounded) return false;
    hit1 = GroundHit{platform::Handle<platform::Collider>(ground.collider), ground.point, ground.normal, ground.distance};
    contactPoint = ground.point;
    return true;
}

void KALDWheel::OnPhysicsStep() {
    if (!body_) return;
    platform::World& world = GetWorld();
    const float dt = platform::Time::PHYSICS_STEP;
    platform::Transform& transform = GetTransform();
    const float scale = transform.LossyScale().y;
    const float travel = suspensionTravel * scale;
    const Vec3 p = transform.Position();
    const Vec3 up = GetCamberTransform().Up();

    Vec3 contact{0.f};
    if (!(oldSuspension ? ProbeWheelCollider(contact) : ProbeRay(contact, p, up))) {
        Airborne(dt);
        return;
    }

    camber_ = StepCamber();
    const float previous = compression;
    if (oldSuspension) {
        // The collider carries the spring: the load is what it pushed with.
        UpdatePhysicsMaterialFactors(hit);
        groundNormal_ = hit.normal;
        normalForce = hit.force;
        // Zero means fully extended, one fully compressed. A hub 0.45 above the contact with
        // radius 0.35 and travel 0.2 gives 1 - 0.1 / 0.2 = 0.5.
        compression = 1.f - (glm::dot(p - contact, transform.Up()) - effectiveRadius_) / travel;
    } else {
        UpdatePhysicsMaterialFactors(hit1);
        groundNormal_ = hit1.normal;
        // Rough surfaces shake the spring more the faster the car goes.
        const float bump = Clamp(SmoothStep(0.f, materialBumpFactor, localVelocity_.z / 10.f), 0.f, travel);
        const float noise = bump != 0.f ? world.GetRandom().Range(-bump, bump) : 0.f;
        compression = 1.f - (glm::dot(p - contact, transform.Up()) - effectiveRadius_ - 0.1f * noise) / travel;
    }
    // Must come before the clamp, which discards the excess: 1.2 leaves 0.2 for the bump stop and
    // a compression of 1.
    overTravel_ = compression > 1.f ? compression - 1.f : 0.f;
    compression = Clamp(compression, 0.f, 1.f);
    // The first step has no earlier compression to compare with, so its rate is zero rather than a
    // jump that the damper would answer.
    compresionRatio = firstStep_ ? 0.f : (compression - previous) / dt;
    firstStep_ = false;
    UpdateMaxSlips();
    const Vec3 forcePoint = contactPatchType == ContactPatchType::Real_contact_patch ? contact : p;
    const float scaledRadius = radius * scale;
    // RoadForce goes before SuspensionForce, which overwrites normalForce on the ray suspension
    // and reads the fresh localVelocity_ on the old one.
    const Vec3 road = RoadForce(forcePoint, scaledRadius, dt);
    const Vec3 suspension = SuspensionForce(travel);
    const Vec3 worldRoad = contactPatch_ ? contactPatch_->GetTransform().TransformDirection(road) : road;
    ApplyDrivingForces(worldRoad, road, p, scaledRadius, dt);
    body_->AddForceAtPosition(suspension, p);
    if (materialFriction >= 1.f && wear) TyreWearStep();
    SlopeHold(p);
    rotation += angularVelocity * dt;
}

Vec3 KALDWheel::RoadForce(const Vec3& forcePoint, float scaledRadius, float dt) {
    wheelVelo = body_->GetPointVelocity(forcePoint);
    platform::Transform* patch = contactPatch_ ? &contactPatch_->GetTransform() : nullptr;
    if (patch) patch->SetPosition(forcePoint);
    localVelocity_ = patch ? patch->InverseTransformDirection(wheelVelo) : GetTransform().InverseTransformDirection(wheelVelo);
    localVelocity_.y = 0.f;
    const float v = glm::length(localVelocity_);
    const float vx = localVelocity_.x, vz = localVelocity_.z;
    const float throttle = hub_ ? hub_->inputTorque() : 0.f;

    float torque = frictionTorque;
    if (rollingFriction != 0.f) torque = Lerp(frictionTorque, rollingFriction * normalForce, (hub_ ? hub_->CarSpeed() : v) / 15.f);

    // Toe, Ackermann and steering camber.
    if (maxSteeringAngle != 0.f) {
        steering += (isLeft ? ToeAngle : -ToeAngle) / maxSteeringAngle;
        // The wheel on the inside of the turn gets its own lock: a base of 35 with a factor of 1.2
        // gives 42. Starting from baseSteerLock_ keeps the factor from compounding over steps.
        const bool inner = isLeft ? steering < 0.f : steering > 0.f;
        maxSteeringAngle = inner ? baseSteerLock_ * ackermanFactor : baseSteerLock_;
        const float camberShift = camberSteeringFactor * steering * (std::fabs(baseCamber_) + 3.5f);
        CamberAngle = isLeft ? baseCamber_ - camberShift : baseCamber_ + camberShift;
    }
    const float steerDegrees = maxSteeringAngle * steering;
    steerRotation_ = platform::math::AngleAxis(steerDegrees, platform::math::UP);

    // A locked wheel at walking pace holds twice as hard.
    const float k = v <= 3.f ? 2.f : 1.f;
    torque += k * brakeFrictionTorque * brake + k * handbrakeFrictionTorque * handbrake;
    const bool free = (brake == 0.f || brakeFrictionTorque == 0.f) && (handbrake == 0.f || handbrakeFrictionTorque == 0.f);
    const float totalInertia = inertia + drivetrainInertia;
    const float delta = dt * torque / totalInertia;

    // An unbraked wheel that is unpowered, or slow with no throttle, takes its spin from the
    // ground speed instead of integrating torque. Friction is already taken off there, which is
    // why DecaySpin is skipped for it below.
    const bool rolling = free && ((v < 11.f && throttle == 0.f) || !isPoweredWheel);
    if (rolling) {
        const float steer = steerDegrees * platform::math::DEG_TO_RAD;
        angularVelocity = Decayed((std::cos(steer) * vz + std::sin(steer) * vx) / scaledRadius, delta);
    }

    // Ground velocity minus the tread's own velocity along the steered heading: zero for a wheel
    // rolling cleanly, the whole velocity for a locked one.
    slipVelocity_ = localVelocity_ - platform::math::Rotate(steerRotation_, platform::math::FORWARD) * angularVelocity * scaledRadius;
    if (v < 1.f && throttle == 0.f) slipVelocity_ *= v / 5.f;

    // Slip ratio, faded in over the first 8 m/s and filtered against the last step.
    const float h = platform::Time::PHYSICS_STEP;
    // A car standing exactly still takes the limit of the faded ratio, so that a wheel
    // spun up under it grips and the car can pull away.
    const float fadeSpeed = 8.f * h / 0.02f;
    // Stays zero for a purely sideways slide. With a fadeSpeed of 8, moving straight ahead at 4
    // with a slip of -2 gives 4/8 * 2/4 = 0.25, the same 2/8 that the standstill branch would
    // yield.
    float rawRatio = 0.f;
    if (v == 0.f)
        rawRatio = -slipVelocity_.z / fadeSpeed;
    else if (vz != 0.f)
        rawRatio = Clamp01(std::fabs(vz) / fadeSpeed) * (-slipVelocity_.z / std::max(v, TINY));
    const float s = Clamp(rawRatio, -1.f, 1.f);
    // At zero forward speed the new ratio counts for 15 percent and the old for 85; at a speed of
    // 1 the old share is 42.5 percent, and at 2 it is gone.
    const float correction = (s - slipRatio) * 0.85f * Lerp(1.f, 0.f, vz * 0.5f);
    slipRatio = s - correction;

    const float fade = Clamp01(v / (2.f * h / 0.02f));
    // In clean rolling slipVelocity_.z is near zero and the denominator is about minus the forward
    // speed, so a sideways slip of 1 at speed 10 gives roughly -5.7 degrees. The TINY substitute
    // keeps 0/0 from producing NaN.
    float denominator = slipVelocity_.z - angularVelocity * radius;
    if (denominator == 0.f) denominator = TINY;
    const float rawAngle = fade * fade * std::atan(slipVelocity_.x / denominator) * RAD_TO_DEG;
    const float alpha = Clamp(rawAngle, -90.f, 90.f);
    slipAngle = alpha - 0.95f * (alpha - slipAngle) * Lerp(1.f, 0.f, vz * 0.5f);

    const Vec3 force = CombinedForce(normalForce, slipRatio, slipAngle) * grip;
    roadforce = force.z * scaledRadius * dt;
    if (!(hub_ && hub_->absTriggered)) angularVelocity -= roadforce / totalInertia;
    if (!rolling) DecaySpin(delta);
    slipVelo = glm::length(slipVelocity_);
    angularVelocity -= correction;
    return force;
}

void KALDWheel::ApplyDrivingForces(const Vec3& worldRoad, const Vec3& roadLocal, const Vec3& p, float scaledRadius, float dt) {
    platform::Rigidbody& body = *body_;
    const float throttle = hub_ ? hub_->inputTorque() : 0.f;
    const KALDDrivetrain* drivetrain = drivetrain_.Get();
    const bool moving = glm::dot(body.Velocity(), body.Velocity()) > 0.1f;
    // Gear 1 counts as not driving; without a drivetrain, throttle alone decides.
    const bool driven = throttle != 0.f && (!drivetrain || drivetrain->gear != 1);
    platform::Transform& transform = GetTransform();
    if (moving || driven || steering != 0.f) {
        if (contactPatchType == ContactPatchType::Real_contact_patch) {
            body.AddForceAtPosition(worldRoad, (oldSuspension ? hit : hit1).point);
        } else {
            body.AddForceAtPosition(worldRoad, p);
            // The roll moment the lateral force would have at the ground under the hub.
            const Vec3 lateral = transform.Right() * roadLocal.x;
            body.AddTorque(glm::cross(-GetCamberTransform().Up() * scaledRadius, lateral));
        }
        body.AddTorque(transform.Right() * (-roadLocal.z * radius * wheelieMultiplier));
        return;
    }
    // Standing still: hold the wheel's share of the car where it is.
    Vec3 horizontal = wheelVelo;
    horizontal.y = 0.f;
    const float g = std::fabs(Gravity());
    // Load over gravity is the mass this wheel bears, and speed over dt the deceleration that
    // stops it in one step: 0.1 m/s, dt 0.02 and 3924 N give 5 * 400 = 2000 N.
    const Vec3 target = -platform::math::Normalize(horizontal) * (glm::length(localVelocity_) / dt * normalForce / g);
    const float fraction = Clamp(dt + 1.f - std::min(normalForce / 100000.f, 1.f), 0.f, 1.f);
    staticHold_ = Lerp(staticHold_, target, fraction);
    body.AddForceAtPosition(staticHold_, p);
}

void KALDWheel::SlopeHold(const Vec3& p) {
    const Vec3 velocity = body_->Velocity();
    if (glm::dot(velocity, velocity) > 0.2f) return;
    const Vec3 n = groundNormal_;
    const float theta = std::acos(Clamp(glm::dot(n, platform::math::UP), -1.f, 1.f));
    // The double cross product leaves the part of world up that lies in the ground plane, so the
    // force points uphill. A load of 4000 N on a 10 degree slope gives about 695 N.
    const Vec3 upSlope = -platform::math::Normalize(glm::cross(n, platform::math::Normalize(glm::cross(n, platform::math::UP))));
    body_->AddForceAtPosition(upSlope * (normalForce * std::sin(theta)), p);
}

void KALDWheel::TyreWearStep() {
    if (b.size() < 3 || a.size() < 3 || originalB2 == 0.f || originala2 == 0.f) return;
    tyreTemp = Clamp(tyreTemp + std::fabs(slipVelo * 0.25f) / (tyreHardness * 100.f), 0.f, 1.f);
    // Warm-up comes first: b[2] and a[2] start at 90 percent and climb with tyreTemp. Once tyreHot
    // reaches originalB2, this branch wears both down by slip over hardness, with a floor of 10
    // percent of the original.
    if (tyreHot >= originalB2) {
        tyreWear_ = std::fabs(slipVelo * 0.5f) / tyreHardness;
        b[2] = Clamp(b[2] - tyreWear_, 0.1f * originalB2, originalB2);
        a[2] = Clamp(a[2] - tyreWear_, 0.1f * originala2, originala2);
    } else {
        b[2] = 0.9f * originalB2 + tyreTemp * warmUpB2_;
        tyreHot = b[2];
        a[2] = 0.9f * originala2 + tyreTemp * warmUpA2_;
    }
    maxSlip = lowerMaxSlip_ * b[2] / originalB2;
    maxAngle = lowerMaxAngle_ * a[2] / originala2;
}
