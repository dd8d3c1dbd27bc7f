// The kit's life, its body and its geometry. The suspension, the drive, the
// tyres and the wheels' pose each have a file of their own.

#include "platform/car_kit/CarKit.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// The static compression may use no more of the travel than this, so that a
// soft spring on a heavy car still leaves room to compress.
constexpr float MAX_STATIC_TRAVEL_SHARE = 0.8f;
// A centre of mass moved less than this is not worth rebuilding the body for.
constexpr float COM_TOLERANCE = 0.005f;
constexpr float GRAVITY = 9.81f;

}  // namespace

CarKit::CarKit() = default;
CarKit::~CarKit() = default;

void CarKit::SetSettings(const CarKitSettings& settings) {
    settings_ = settings;
    comPosition_ = settings.centerOfMassPosition;
    comHeight_ = settings.centerOfMassHeight;
    ground_ = GroundQuery(settings.groundLayers, settings.castRadius);
    steerAngle_ = 0.f;
    gear_ = 0;
    states_ = {};
    ApplyBodySettings();
}

void CarKit::OnCreate() {
    comPosition_ = settings_.centerOfMassPosition;
    comHeight_ = settings_.centerOfMassHeight;
    ground_ = GroundQuery(settings_.groundLayers, settings_.castRadius);
    ApplyBodySettings();
}

Rigidbody* CarKit::Body() const {
    return stepBody_ ? stepBody_ : Owner().GetComponent<Rigidbody>();
}

PhysicsWorld& CarKit::Physics() const {
    if (!physics_) physics_ = &GetWorld().GetService<PhysicsWorld>();
    return *physics_;
}

bool CarKit::Drives() const {
    const Rigidbody* body = Body();
    return IsActiveAndEnabled() && body && body->IsActiveAndEnabled() && !body->IsKinematic();
}

void CarKit::ApplyBodySettings() {
    Rigidbody* body = Body();
    if (!body) return;
    const CarGeometry& g = settings_.geometry;
    const float m = settings_.mass;
    body->SetMass(m);
    // A solid box of the body's size: the car turns as heavily as it looks.
    body->SetInertiaTensor({m / 12.f * (g.bodyHeight * g.bodyHeight + g.bodyLength * g.bodyLength),
                            m / 12.f * (g.bodyWidth * g.bodyWidth + g.bodyLength * g.bodyLength),
                            m / 12.f * (g.bodyWidth * g.bodyWidth + g.bodyHeight * g.bodyHeight)});
    body->SetInertiaTensorRotation(math::Identity());
    appliedCom_ = Vec3(math::INFINITY_F);
    bodyConfigured_ = true;
    ApplyCenterOfMass();
}

Vec3 CarKit::LocalCenterOfMass() const {
    const CarGeometry& g = settings_.geometry;
    const float axleLine = 0.5f * (g.frontWheelRadius + g.rearWheelRadius);
    const float share = std::clamp(comPosition_, 0.f, 1.f);
    return {0.f, axleLine + comHeight_, (share - 0.5f) * g.wheelbase};
}

void CarKit::ApplyCenterOfMass() {
    Rigidbody* body = Body();
    if (!body) return;
    const Vec3 center = LocalCenterOfMass();
    if (math::Distance(center, appliedCom_) < COM_TOLERANCE) return;
    body->SetCenterOfMass(center);
    appliedCom_ = center;
}

float CarKit::WheelRadius(int wheel) const {
    return wheel < 2 ? settings_.geometry.frontWheelRadius : settings_.geometry.rearWheelRadius;
}

const SuspensionSettings& CarKit::Suspension(int wheel) const {
    return wheel < 2 ? settings_.frontSuspension : settings_.rearSuspension;
}

float CarKit::StaticLoad(int wheel) const {
    const float front = std::clamp(comPosition_, 0.f, 1.f);
    return 0.5f * settings_.mass * GRAVITY * (wheel < 2 ? front : 1.f - front);
}

float CarKit::StaticCompression(int wheel) const {
    // From the settings' centre of mass, not the live one: the wheels' mounts
    // stay put while the game moves the centre of mass about.
    const float front = std::clamp(settings_.centerOfMassPosition, 0.f, 1.f);
    const float load = 0.5f * settings_.mass * GRAVITY * (wheel < 2 ? front : 1.f - front);
    const SuspensionSettings& s = Suspension(wheel);
    return std::min(load / std::max(s.stiffness, 1.f), MAX_STATIC_TRAVEL_SHARE * s.travel);
}

Vec3 CarKit::WheelRestPosition(int wheel) const {
    const CarGeometry& g = settings_.geometry;
    const float halfTrack = 0.5f * (wheel < 2 ? g.frontTrack : g.rearTrack);
    const float side = (wheel % 2 == 0) ? -1.f : 1.f;
    const float z = (wheel < 2 ? 0.5f : -0.5f) * g.wheelbase;
    return {side * halfTrack, WheelRadius(wheel), z};
}

float CarKit::AnchorHeight(int wheel) const {
    return WheelRestPosition(wheel).y + Suspension(wheel).travel - StaticCompression(wheel);
}

bool CarKit::QueryGround(int wheel, GroundQuery::Hit& hit) const {
    if (wheel < 0 || wheel >= WHEEL_COUNT) return false;
    const Transform& t = GetTransform();
    Vec3 anchor = WheelRestPosition(wheel);
    anchor.y = AnchorHeight(wheel);
    const float length = Suspension(wheel).travel + WheelRadius(wheel);
    return ground_.Cast(Physics(), t.TransformPoint(anchor), -t.Up(), length, hit, Body());
}

float CarKit::ForwardSpeed() const {
    const Rigidbody* body = Body();
    return body ? math::Dot(body->Velocity(), GetTransform().Forward()) : 0.f;
}

float CarKit::BodySlipAngle() const {
    const Rigidbody* body = Body();
    if (!body) return 0.f;
    const Transform& t = GetTransform();
    const Vec3 travel = math::ProjectOnPlane(body->Velocity(), t.Up());
    // Below walking pace the direction of travel means nothing.
    if (math::Magnitude(travel) < 1.f) return 0.f;
    return math::SignedAngle(t.Forward(), travel, t.Up());
}

void CarKit::SetWheelObject(int wheel, SceneObject* object) {
    if (wheel >= 0 && wheel < WHEEL_COUNT) wheelObjects_[wheel] = object;
}

void CarKit::ResetOntoWheels() {
    Transform& t = GetTransform();
    Vec3 heading = math::ProjectOnPlane(t.Forward(), math::UP);
    if (math::SqrMagnitude(heading) < 1e-6f) heading = math::ProjectOnPlane(t.Up(), math::UP);
    Vec3 position = t.Position();
    GroundQuery::Hit hit;
    // Look from a little above, so that a car sunk into the ground still finds it.
    if (ground_.Cast(GetWorld(), position + math::UP * 2.f, -math::UP, 10.f, hit, Body())) position = hit.point + math::UP * 0.05f;
    t.SetPositionAndRotation(position, math::LookRotation(heading, math::UP));
    if (Rigidbody* body = Body()) {
        body->SetVelocity(Vec3(0.f));
        body->SetAngularVelocity(Vec3(0.f));
    }
    states_ = {};
    steerAngle_ = 0.f;
    gear_ = 0;
}

void CarKit::OnPhysicsStep() {
    Rigidbody* body = Body();
    if (!body || body->IsKinematic() || !body->IsActiveAndEnabled()) return;
    struct StepBody {
        Rigidbody*& held;
        ~StepBody() { held = nullptr; }
    } stepBody{stepBody_ = body};
    if (!bodyConfigured_) ApplyBodySettings();
    ApplyCenterOfMass();
    const float dt = GetWorld().GetTime().deltaTime;
    if (dt <= 0.f) return;
    UpdateSteering(dt);
    std::array<Contact, WHEEL_COUNT> contacts;
    SenseWheels(contacts);
    ApplyAntiRoll(contacts);
    const float drive = UpdateEngine(ForwardSpeed());
    ApplyTyres(contacts, drive, dt);
    ApplyAero();
    ApplyAssists();
}

}  // namespace platform
