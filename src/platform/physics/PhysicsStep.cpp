// One physics step: integrate, write the poses back to the scene, report contacts.

#include <cmath>

#include "platform/physics/PhysicsCore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

void PhysicsCore::Step(float seconds) {
    if (!(seconds > 0.f)) return;
    for (Rigidbody* body : bodies) BeforeStep(*body, seconds);
    dynamics->stepSimulation(seconds, 0, seconds);
    ++broadphaseVersion;
    // Writing a pose tells transform listeners, which may add or remove bodies.
    std::vector<Rigidbody*> stepped = bodies;
    for (Rigidbody* body : stepped)
        if (StateOf(*body).inWorld) AfterStep(*body);
    contacts.Update(*this);
}

void PhysicsCore::BeforeStep(Rigidbody& body, float seconds) {
    (void)seconds;
    BodyState& state = StateOf(body);
    btRigidBody& bt = *state.body;
    const btScalar spin = bt.getAngularVelocity().length();
    if (!body.IsKinematic() && spin > body.MaxAngularVelocity() && spin > 0.f)
        bt.setAngularVelocity(bt.getAngularVelocity() * (body.MaxAngularVelocity() / spin));
    state.stepStartVelocity = ToVec(bt.getLinearVelocity());
    state.stepStartAngularVelocity = ToVec(bt.getAngularVelocity());
}

void PhysicsCore::AfterStep(Rigidbody& body) {
    BodyState& state = StateOf(body);
    Transform& transform = body.GetTransform();
    state.previous = state.current;
    if (body.IsKinematic()) {
        // Its speed is known only now, from the motion the step swept; contacts want this one.
        state.stepStartVelocity = ToVec(state.body->getLinearVelocity());
        state.stepStartAngularVelocity = ToVec(state.body->getAngularVelocity());
    }
    if (body.IsKinematic() || !state.body->isActive()) {
        state.current = BodyPose{transform.Position(), transform.Rotation()};
        return;
    }
    const btTransform pose = state.body->getWorldTransform() * state.centerFrame.inverse();
    state.current = BodyPose{ToVec(pose.getOrigin()), bullet::ToQuat(pose.getRotation())};
    struct Writing {
        bool& flag;
        ~Writing() { flag = false; }
    } writing{state.writingPose = true};
    transform.SetPositionAndRotation(state.current.position, state.current.rotation);
}

}  // namespace platform
