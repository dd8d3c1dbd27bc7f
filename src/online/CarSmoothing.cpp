/*
 * Packs a car's pose, wheel state and velocity into a fixed-size message, and turns received
 * messages into smooth motion. GetMessage and ParseMessage must keep the same field order, because
 * the bytes carry no tags. Parsing stores the pose, velocity and ping and updates the wheels at
 * once, while the body moves later, in OnFrame, where Smooth leads it towards a predicted
 * position. That happens only while position handling is on, and a pending snap makes the next
 * step jump instead of blend.
 */
#include "online/CarSmoothing.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/util/ComponentHelpers.h"
#include "core/util/SerializationHelpers.h"
#include "online/MPAPI.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "protocol/RoomProtocol.h"

using platform::Quat;
using platform::Vec3;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::SerializationHelpers;

// Ties the size reserved for sending to the one the protocol states, so changing either alone
// stops the build. The fields are 22 floats plus one slip per wheel: with four wheels, 104 bytes.
static_assert(CarSmoothing::MESSAGE_BYTES == protocol::CAR_STATE_BYTES);

namespace {

/// Shorter than this, a received rotation has no direction to normalise to.
constexpr float MIN_ROTATION_LENGTH = 1e-3f;

void Append(SerializationHelpers::Bytes& out, const SerializationHelpers::Bytes& part) {
    out.insert(out.end(), part.begin(), part.end());
}

/// Normalised interpolation along the shorter way round.
Quat Nlerp(const Quat& from, Quat to, float t) {
    // A quaternion and its negative are the same rotation, so a negative dot product means the
    // blend would go the long way round; flipping one end avoids that.
    if (glm::dot(from, to) < 0.f) to = -to;
    return glm::normalize(from * (1.f - t) + to * t);
}

}  // namespace

// Brings a wheel's euler angle close to zero: 350 becomes -10, 190 becomes 10 by taking off half a
// turn, and 30 stays.
float CarSmoothing::FoldSteerAngle(float eulerY) {
    if (eulerY >= 50.f && eulerY < 230.f) return eulerY - 180.f;
    if (eulerY > 230.f) return eulerY - 360.f;
    return eulerY;
}

Vec3 CarSmoothing::PredictedPosition(const Vec3& pastPosition, const Vec3& velocity, float averagePing, float messageAge) {
    // The age is capped so that a car whose messages stop arriving does not run on without end.
    // With a ping of 0.05 s, an age of 0.05 s under the cap and a speed of 20, the result lies 20
    // * 0.1 * 2 = 4 units ahead.
    const float lag = averagePing + std::min(messageAge, MAX_PREDICTION_AGE);
    return pastPosition + velocity * (lag * 2.f);
}

float CarSmoothing::PositionBlend(float frameSeconds) {
    // Clamped so that a long frame lands on the target instead of overshooting it.
    return platform::math::Clamp01(frameSeconds * SMOOTHING_POS_DELAY);
}

float CarSmoothing::RotationBlend(float frameSeconds) {
    return platform::math::Clamp01(frameSeconds * SMOOTHING_ROT_DELAY);
}

void CarSmoothing::OnCreate() {
    ComponentHelpers::CheckComponentExists(this, _rigidBody);
    ComponentHelpers::CheckComponentExists(this, _vehicleController);
    ComponentHelpers::CheckComponentExists(this, _vehicleTireEffects);
    // Seeds the stored state with the car's own pose and the present time, so that smoothing or a
    // jump test before the first message has a real pose to start from.
    _pastPosition = GetTransform().Position();
    _pastRotation = GetTransform().Rotation();
    _updateTime = GetWorld().GetTime().time;
}

// Needs the car kit that creation finds. A wheel without an object sends zero angles, and a
// missing player or body sends zero ping or velocity, so the message has the same length in every
// case.
std::vector<std::uint8_t> CarSmoothing::GetMessage() const {
    const platform::CarKit& kit = *_vehicleController;
    const auto euler = [&kit](int wheel) {
        const platform::SceneObject* object = kit.WheelObject(wheel);
        return object ? object->GetTransform().LocalEulerAngles() : Vec3(0.f);
    };
    const PlayerAPI* player = Owner().GetComponent<PlayerAPI>();
    const platform::Rigidbody* body = _rigidBody.Get();

    SerializationHelpers::Bytes out;
    out.reserve(MESSAGE_BYTES);
    Append(out, SerializationHelpers::Vector3ToBytes(GetTransform().Position()));
    Append(out, SerializationHelpers::QuaternionToBytes(GetTransform().Rotation()));
    const Vec3 front = euler(platform::CarKit::FRONT_LEFT);
    Append(out, SerializationHelpers::FloatToBytes(front.x));
    Append(out, SerializationHelpers::FloatToBytes(euler(platform::CarKit::FRONT_RIGHT).x));
    // Only the front left wheel's steering angle is sent; the receiver applies it to both front
    // wheels.
    Append(out, SerializationHelpers::FloatToBytes(FoldSteerAngle(front.y)));
    Append(out, SerializationHelpers::FloatToBytes(euler(platform::CarKit::REAR_LEFT).x));
    Append(out, SerializationHelpers::FloatToBytes(euler(platform::CarKit::REAR_RIGHT).x));
    Append(out, SerializationHelpers::Vector3ToBytes(kit.Wheel(platform::CarKit::FRONT_LEFT).contactVelocity));
    Append(out, SerializationHelpers::FloatToBytes(kit.Wheel(platform::CarKit::FRONT_LEFT).downforceRatio));
    Append(out, SerializationHelpers::FloatToBytes(kit.Wheel(platform::CarKit::REAR_LEFT).downforceRatio));
    for (int wheel = 0; wheel < platform::CarKit::WHEEL_COUNT; ++wheel)
        Append(out, SerializationHelpers::FloatToBytes(kit.Wheel(wheel).combinedSlip));
    Append(out, SerializationHelpers::FloatToBytes(kit.Throttle()));
    Append(out, SerializationHelpers::FloatToBytes(player ? player->AveragePing() : 0.f));
    Append(out, SerializationHelpers::Vector3ToBytes(body ? body->Velocity() : Vec3(0.f)));
    return out;
}

bool CarSmoothing::ParseMessage(std::span<const std::uint8_t> message) {
    // This refusal and the one for the rotation come before any member is written, so a refused
    // message leaves the stored state and the wheels as they were.
    if (!protocol::IsValidCarState(message)) return false;
    int at = 0;
    const Vec3 position = SerializationHelpers::BytesToVector3(message, at);
    Quat rotation = SerializationHelpers::BytesToQuaternion(message, at);
    const float length = glm::length(rotation);
    // Dividing by a length near zero would give a meaningless rotation.
    if (length < MIN_ROTATION_LENGTH) return false;
    rotation /= length;
    const float roll0 = SerializationHelpers::BytesToFloat(message, at);
    const float roll1 = SerializationHelpers::BytesToFloat(message, at);
    const float steer = SerializationHelpers::BytesToFloat(message, at);
    const float roll2 = SerializationHelpers::BytesToFloat(message, at);
    const float roll3 = SerializationHelpers::BytesToFloat(message, at);
    const Vec3 wheelVelocity = SerializationHelpers::BytesToVector3(message, at);
    const float frontDownforce = SerializationHelpers::BytesToFloat(message, at);
    const float rearDownforce = SerializationHelpers::BytesToFloat(message, at);
    std::array<float, platform::CarKit::WHEEL_COUNT> slips{};
    // Filled in wheel index order, matching the loop that writes the slips.
    for (float& slip : slips) slip = SerializationHelpers::BytesToFloat(message, at);
    const float throttle = SerializationHelpers::BytesToFloat(message, at);
    const float averagePing = SerializationHelpers::BytesToFloat(message, at);
    const Vec3 velocity = SerializationHelpers::BytesToVector3(message, at);

    // Where the previous state had the car by now; far from that, the car has jumped.
    const float sinceLast = static_cast<float>(GetWorld().GetTime().time - _updateTime);
    // Uses the pose, velocity and time of the previous message, so it has to run before they are
    // overwritten below. From x = 0 at speed 20, a message 0.1 s later is expected at x = 2,
    // provided the cap allows that much time.
    const Vec3 expected = _pastPosition + _currentVelocity * std::clamp(sinceLast, 0.f, MAX_PREDICTION_AGE);
    // Skipped while position handling is off, since switching it on arms a snap by itself.
    if (_shouldHandlePosition && platform::math::Distance(position, expected) > TELEPORT_DISTANCE) _snapPending = true;
    _hasState = true;

    _pastPosition = position;
    _pastRotation = rotation;
    _averagePing = averagePing;
    _currentVelocity = velocity;
    // The throttle feeds a remote car's engine sound; a copy that is still a live body (before
    // its set-up) must not be driven by it.
    if (platform::CarKit* kit = _vehicleController.Get(); kit && !kit->Drives()) kit->SetThrottle(throttle);

    // The wheels are turned before their records are updated, because UpdateNetworkedWheelData
    // reads each wheel's heading and position.
    SetWheelLocalEuler(platform::CarKit::FRONT_LEFT, roll0, steer);
    SetWheelLocalEuler(platform::CarKit::FRONT_RIGHT, roll1, steer);
    SetWheelLocalEuler(platform::CarKit::REAR_LEFT, roll2);
    SetWheelLocalEuler(platform::CarKit::REAR_RIGHT, roll3);
    // Only the front left wheel's motion travels: every wheel takes it, and each side's
    // downforce stands for its axle.
    UpdateNetworkedWheelData(platform::CarKit::FRONT_LEFT, wheelVelocity, frontDownforce, slips[0]);
    UpdateNetworkedWheelData(platform::CarKit::FRONT_RIGHT, wheelVelocity, frontDownforce, slips[1]);
    UpdateNetworkedWheelData(platform::CarKit::REAR_LEFT, wheelVelocity, rearDownforce, slips[2]);
    UpdateNetworkedWheelData(platform::CarKit::REAR_RIGHT, wheelVelocity, rearDownforce, slips[3]);
    // Stamped last, as the jump test above still needed the previous time; Smooth measures the
    // message age from here.
    _updateTime = GetWorld().GetTime().time;
    return true;
}

// Reads the angles back first so that y and z survive; the rear wheels use this form because no
// steering angle is sent for them.
void CarSmoothing::SetWheelLocalEuler(int index, float x) {
    const platform::CarKit* kit = _vehicleController.Get();
    platform::SceneObject* wheel = kit ? kit->WheelObject(index) : nullptr;
    if (!wheel) return;
    Vec3 euler = wheel->GetTransform().LocalEulerAngles();
    euler.x = x;
    wheel->GetTransform().SetLocalEulerAngles(euler);
}

void CarSmoothing::SetWheelLocalEuler(int index, float x, float y) {
    const platform::CarKit* kit = _vehicleController.Get();
    platform::SceneObject* wheel = kit ? kit->WheelObject(index) : nullptr;
    if (!wheel) return;
    Vec3 euler = wheel->GetTransform().LocalEulerAngles();
    euler.x = x;
    euler.y = y;
    wheel->GetTransform().SetLocalEulerAngles(euler);
}

// Fills one wheel's record from the received values, then finds the ground under it and derives
// spin and slip angle from the velocity. An index out of range or a missing kit changes nothing.
void CarSmoothing::UpdateNetworkedWheelData(int index, const Vec3& velocity, float downforce, float slip) {
    platform::CarKit* kit = _vehicleController.Get();
    if (!kit || index < 0 || index >= platform::CarKit::WHEEL_COUNT) return;
    platform::WheelRecord& record = kit->Wheel(index);
    record.contactVelocity = velocity;
    record.combinedSlip = slip;
    record.downforceRatio = downforce;
    // The message carries a ratio, so the load is rebuilt from the kit's own static load: 1.2 on
    // 3000 gives 3600.
    record.load = downforce * kit->StaticLoad(index);

    platform::GroundQuery::Hit hit;
    // This query alone decides whether the wheel is grounded; the cast below can only move the
    // contact point.
    record.grounded = kit->QueryGround(index, hit);
    const platform::SceneObject* wheel = kit->WheelObject(index);
    if (wheel) {
        // The ground straight below the drawn wheel, where its mark belongs.
        const platform::Transform& at = wheel->GetTransform();
        const bool front = index == platform::CarKit::FRONT_LEFT || index == platform::CarKit::FRONT_RIGHT;
        const platform::CarKitSettings& settings = kit->Settings();
        // Suspension travel plus wheel radius: 0.2 and 0.35 give a ray of 0.55 from the wheel's
        // centre.
        const float reach = (front ? settings.frontSuspension.travel + settings.geometry.frontWheelRadius
                                   : settings.rearSuspension.travel + settings.geometry.rearWheelRadius);
        platform::GroundQuery::Hit below;
        // On a miss, the hit from the first query is kept.
        if (kit->Ground().Cast(GetWorld(), at.Position(), -at.Up(), reach, below, _rigidBody.Get())) hit = below;
    }
    if (record.grounded) {
        record.hitPoint = hit.point;
        record.hitNormal = hit.normal;
        record.collider = hit.collider;
    }

    // The tyre effects read slides as slip angles, which the message does not carry: the
    // angle between the wheel's heading and its motion over the ground stands for it.
    record.slipAngle = 0.f;
    // Reset before the early returns, so a wheel in the air or without an object keeps no slip or
    // spin from an earlier message.
    record.slipRatio = 0.f;
    record.spinSpeed = 0.f;
    if (!wheel || !record.grounded) return;
    const Vec3 normal = record.hitNormal;
    // Motion along the normal, such as a bounce, is dropped so that only sliding over the surface
    // counts.
    const Vec3 travel = platform::math::ProjectOnPlane(velocity, normal);
    Vec3 heading = platform::math::Normalize(platform::math::ProjectOnPlane(wheel->GetTransform().Forward(), normal));
    const float rolling = platform::math::Dot(travel, heading);
    const float radius = index < 2 ? kit->Settings().geometry.frontWheelRadius : kit->Settings().geometry.rearWheelRadius;
    // Spin of a wheel rolling without slip, in radians per second: a speed of 10 on a radius of
    // 0.4 gives 25. It is set before the speed test below, so slow wheels still turn.
    if (radius > 0.f) record.spinSpeed = rolling / radius;
    // At very low speed the direction of travel is mostly noise, so the slip angle stays 0.
    if (platform::math::Magnitude(travel) < platform::CarKit::SLIP_REFERENCE_SPEED) return;
    if (rolling < 0.f) heading = -heading;  // reversing: the slide is measured from the tail
    // Thanks to the flip, rolling straight backwards gives 0 rather than 180.
    record.slipAngle = platform::math::SignedAngle(heading, travel, normal);
}

void CarSmoothing::SetShouldHandlePosition(bool value) {
    // Only the change from off to on arms a snap, and only once a message has been taken in; the
    // car then jumps to its predicted place instead of gliding there from wherever it was left.
    if (value && !_shouldHandlePosition && _hasState) _snapPending = true;
    _shouldHandlePosition = value;
}

// With both at zero the predicted position is the last received one, until the next accepted
// message sets them again.
void CarSmoothing::StopPrediction() {
    _currentVelocity = Vec3(0.f);
    _averagePing = 0.f;
}

void CarSmoothing::OnFrame() {
    if (_shouldHandlePosition) Smooth(GetWorld().GetTime().deltaTime);
}

platform::LayerMask CarSmoothing::GroundLayers() const {
    const platform::CarKit* kit = _vehicleController.Get();
    const platform::LayerMask ground = kit ? kit->Settings().groundLayers : platform::ALL_LAYERS;
    // Takes one layer out of the kit's ground mask, so that colliders on it are not taken for
    // ground and the car is not lifted onto them.
    return ground & ~platform::LayerBit(MPAPI::MP_COLLISION_LAYER_INDEX);
}

void CarSmoothing::Smooth(float frameSeconds) {
    platform::Transform& transform = GetTransform();
    const float age = static_cast<float>(GetWorld().GetTime().time - _updateTime);
    const Vec3 target = PredictedPosition(_pastPosition, _currentVelocity, _averagePing, age);
    const Vec3 current = transform.Position();
    const bool snap = _snapPending;
    // Cleared as it is used, so a snap lasts one frame and blending resumes with the next.
    _snapPending = false;
    // A blend of 0.2 moves the car 2 units across a gap of 10, then 1.6 across the remaining 8 if
    // the target stands still.
    Vec3 position = snap ? target : current + (target - current) * PositionBlend(frameSeconds);

    // The ray passes by the car's own body, which it may start inside.
    const Vec3 up = transform.Up();
    const platform::PhysicsWorld& physics = GetWorld().GetService<platform::PhysicsWorld>();
    // The start is raised and the length grows by the same amount, so the ray still reaches
    // GROUND_RAY_LENGTH below the position. Only the height of the hit is used, and a miss keeps
    // the blended height.
    if (physics.RaycastIgnoring(position + up * GROUND_RAY_RAISE, -up, GROUND_RAY_LENGTH + GROUND_RAY_RAISE, _hitResults[0],
                                _rigidBody.Get(), GroundLayers(), platform::TriggerQuery::Ignore))
        position.y = _hitResults[0].point.y;

    // Rotation is not predicted: it blends towards the last one received, or takes it whole on a
    // snap.
    const Quat rotation = snap ? _pastRotation : Nlerp(transform.Rotation(), _pastRotation, RotationBlend(frameSeconds));
    transform.SetPositionAndRotation(position, rotation);
}
