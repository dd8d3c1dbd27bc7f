/*
 * Simulates a wheel as a ray cast down from its centre, with a spring along the ray and tyre grip
 * where it lands. Each physics step turns the ground distance into compression and spring force,
 * compares the wheel's spin with the ground speed to get slips, and turns those into grip forces
 * pushed into the body at the contact. Compression, spin and the grounded flags carry over between
 * steps, so the damping and slip of one step build on the one before.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// Turns 10 rad/s into about 95.5 rpm.
constexpr float RAD_PER_S_TO_RPM = 60.f / (2.f * math::PI);
/// m/s under which slips are measured against this speed, so that a wheel at rest sees no
/// huge slips from tiny motions.
constexpr float SLIP_REFERENCE_SPEED = 1.f;

Vec3 AlongGround(const Vec3& direction, const Vec3& normal) {
    return math::Normalize(direction - normal * math::Dot(direction, normal));
}
}  // namespace

float TyreGripCurve::Grip(float slip) const {
    const float s = std::fabs(slip);
    float grip = slideGrip;
    if (s < peakSlip) {
        // Grip climbs in a straight line to its peak; a peakSlip of 0 means full grip at once,
        // without dividing by 0.
        grip = peakSlip > 0.f ? peakGrip * s / peakSlip : peakGrip;
    } else if (s < slideSlip) {
        // Between the two slips grip fades: from 1 at slip 0.4 to 0.5 at slip 0.8, a slip of 0.6
        // gives 0.75.
        grip = math::Lerp(peakGrip, slideGrip, (s - peakSlip) / (slideSlip - peakSlip));
    }
    return std::copysign(grip * stiffness, slip);
}

void WheelCollider::OnCreate() {
    // Climbs from the wheel's own object and stops at the first body found. With none, body_ stays
    // empty and the step computes contacts without pushing anything.
    for (SceneObject* object = &Owner(); object && !body_; object = object->Parent()) body_ = object->GetComponent<Rigidbody>();
}

bool WheelCollider::GetGroundHit(WheelContact& contact) const {
    if (!grounded_) return false;
    contact = contact_;
    return true;
}

float WheelCollider::Rpm() const {
    return spin_ * RAD_PER_S_TO_RPM;
}

void WheelCollider::Spin(float roadTorque, float dt) {
    // The inertia of a solid disc: 20 kg at radius 0.5 gives 2.5. The floor keeps the divisions
    // finite for a wheel without mass or size.
    const float inertia = std::max(0.5f * mass_ * radius_ * radius_, 1e-3f);
    spin_ += dt * (motorTorque_ - roadTorque) / inertia;
    // A brake slows the spin to a stop, never through it.
    const float held = dt * brakeTorque_ / inertia;
    spin_ = std::fabs(spin_) > held ? spin_ - std::copysign(held, spin_) : 0.f;
}

void WheelCollider::OnPhysicsStep() {
    const float dt = Time::PHYSICS_STEP;
    Transform& transform = GetTransform();
    const float scale = transform.LossyScale().y;
    const float travel = suspensionDistance_ * scale;
    const float radius = radius_ * scale;
    const Vec3 origin = transform.TransformPoint(center_);
    const Vec3 up = transform.Up();
    Rigidbody* body = body_.Get();

    RaycastHit ground;
    const PhysicsWorld& physics = GetWorld().GetService<PhysicsWorld>();
    if (travel + radius <= 0.f || !physics.RaycastIgnoring(origin, -up, travel + radius, ground, body, layers_, TriggerQuery::Ignore)) {
        grounded_ = wasGrounded_ = false;
        compression_ = 0.f;
        contact_.force = 0.f;
        Spin(0.f, dt);
        return;
    }

    const float previous = compression_;
    // 0 is fully extended and 1 fully compressed: with travel 0.3, radius 0.4 and ground at 0.55,
    // it is 0.5. Above 1 the ground is nearer than the radius, and the bump stop below adds force.
    compression_ = travel > 0.f ? 1.f - (ground.distance - radius) / travel : 1.f;
    // On landing there is no earlier compression to compare with, so damping sits out that step
    // instead of seeing a sudden jump.
    const float speed = wasGrounded_ ? (compression_ - previous) / dt : 0.f;
    grounded_ = wasGrounded_ = true;
    float force = spring_.stiffness * (std::min(compression_, 1.f) - spring_.restPosition) + spring_.damping * speed;
    if (compression_ > 1.f) force += BUMP_STOP_FACTOR * spring_.stiffness * (compression_ - 1.f);
    // A spring pushes the body off the ground; it never pulls the body down onto it.
    force = std::max(force, 0.f);

    const Vec3 normal = math::SqrMagnitude(ground.normal) > 0.f ? math::Normalize(ground.normal) : up;
    const Quat steer = math::AngleAxis(steerAngle_, up);
    contact_.collider = Handle<Collider>(ground.collider);
    contact_.point = ground.point;
    contact_.normal = normal;
    contact_.forward = AlongGround(math::Rotate(steer, transform.Forward()), normal);
    contact_.sideways = AlongGround(math::Rotate(steer, transform.Right()), normal);
    contact_.force = force;

    const Vec3 velocity = body ? body->GetPointVelocity(ground.point) : Vec3(0.f);
    const float forwardSpeed = math::Dot(velocity, contact_.forward);
    const float sidewaysSpeed = math::Dot(velocity, contact_.sideways);
    const float reference = std::max(std::fabs(forwardSpeed), SLIP_REFERENCE_SPEED);
    // Positive when the tyre surface outruns the ground, as under power, and negative when it
    // lags, as under braking.
    contact_.forwardSlip = (spin_ * radius - forwardSpeed) / reference;
    contact_.sidewaysSlip = sidewaysSpeed / reference;

    float forwardForce = 0.f;
    if (forwardGrip_.Off()) {
        // Nothing turns the ground's speed into spin or spin into push: the wheel rolls.
        spin_ = radius > 0.f ? forwardSpeed / radius : 0.f;
        contact_.forwardSlip = 0.f;
    } else {
        forwardForce = forwardGrip_.Grip(contact_.forwardSlip) * force;
        const float before = contact_.forwardSlip;
        Spin(forwardForce * radius, dt);
        // The grip would push the spin past rolling within one step: it stops at rolling.
        if ((spin_ * radius - forwardSpeed) * before < 0.f) spin_ = radius > 0.f ? forwardSpeed / radius : 0.f;
    }
    // The minus sign makes the grip oppose the sideways slide.
    const float sidewaysForce = sidewaysGrip_.Off() ? 0.f : -sidewaysGrip_.Grip(contact_.sidewaysSlip) * force;

    // Checked last, so that contact data and spin stay current even when no body can be pushed.
    if (!body || body->IsKinematic()) return;
    body->AddForceAtPosition(up * force + contact_.forward * forwardForce + contact_.sideways * sidewaysForce, ground.point);
}

}  // namespace platform
