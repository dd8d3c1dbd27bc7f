// Forces, torques and point velocities. Bullet's body origin is the centre of
// mass, so a world point becomes an offset from it.

#include "platform/physics/PhysicsCore.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

// A kinematic body is left alone and not even woken. Force and Acceleration go into Bullet's force
// sum and act over the coming step, while Impulse and VelocityChange alter the velocity at once.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration, so a 5 kg body asked for 2 m/s² gets 10 N.
            body.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Straight onto the velocity: mass times its inverse need not be exactly 1 in floats.
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
    // The simulation does not move a sleeping body, so whichever mode ran ends by waking it.
    WakeUp();
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(math::Rotate(Rotation(), localForce), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration: {
            // Through the principal axes: torque = R · I · Rᵀ · acceleration.
            const btMatrix3x3& axes = body.getWorldTransform().getBasis();
            const btVector3 local = axes.transpose() * ToBt(torque);
            // With inertia (2, 1, 1), 3 rad/s² about body x needs a torque of 6, about body y only
            // 3.
            body.applyTorque(axes * (local * ToBt(state_->inertia)));
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(math::Rotate(Rotation(), localTorque), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Both points are in world space, so the offset stays in world axes, as the Bullet calls below
    // expect.
    const btVector3 offset = ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(ToBt(force), offset);
            break;
        case ForceMode::Acceleration:
            body.applyForce(ToBt(force * mass_), offset);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(ToBt(force), offset);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times change gives the centre the requested change; sending it
            // through the offset adds the matching spin.
            body.applyImpulse(ToBt(force * mass_), offset);
            break;
    }
    WakeUp();
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    const btRigidBody& body = *state_->body;
    // The result is linear velocity plus spin × offset. At 2 rad/s about y, a point 3 m out along
    // x moves at 6 m/s along -z, on top of the body's own motion.
    return ToVec(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
    return GetPointVelocity(GetTransform().TransformPoint(localPoint));
}

}  // namespace platform
