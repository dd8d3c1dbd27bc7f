/*
 * Holds a body's properties and its Bullet body, which exists from construction, so velocities and
 * damping can be set before the component is enabled. Enabling binds the body to the world's
 * physics core and listens to the transform; disabling undoes both. Drag, constraints and
 * velocities go straight to the Bullet body, while changes of mass, centre or inertia are stored
 * and make the core rebuild the body only if it is in the world.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsCore.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

namespace {

// Bullet would take a body of no mass for a static one.
constexpr float MIN_MASS = 1e-7f;

// Bullet keeps (1 - damping)^dt of the velocity each step; this is the
// damping that keeps 1 - drag · dt of it over one physics step.
float BulletDamping(float drag) {
    // With a step of 0.02 s and a drag of 5, kept is 0.9 and the damping is 1 - 0.9^50, about
    // 0.995; Bullet's power of 0.02 then gives 0.9 back. A drag of 1 / step or more keeps nothing,
    // and the clamp stops the base of pow from going negative.
    const float kept = std::clamp(1.f - drag * Time::PHYSICS_STEP, 0.f, 1.f);
    return 1.f - std::pow(kept, 1.f / Time::PHYSICS_STEP);
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    state_->compound = std::make_unique<btCompoundShape>(false);
    // The inertia of a solid cube with sides of 1 m: m · (1² + 1²) / 12 = m / 6.
    const btVector3 inertia = btVector3(1, 1, 1) * (mass_ / 6.f);
    // There is no motion state, so poses are read from the body's own world transform.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, state_->compound.get(), inertia);
    state_->body = std::make_unique<btRigidBody>(info);
    // Bullet calls its contact-added callback only for contacts where at least one object carries
    // this flag.
    state_->body->setCollisionFlags(state_->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    ApplyDamping();
}

Rigidbody::~Rigidbody() {
    if (state_->inWorld && state_->core) state_->core->UnbindBody(*this, false);
}

void Rigidbody::OnEnable() {
    PhysicsCore& core = GetWorld().GetService<PhysicsWorld>().Core();
    GetTransform().AddListener(this);
    core.BindBody(*this);
}

void Rigidbody::OnDisable() {
    // The listener goes first, so a transform write during unbinding cannot come back through
    // OnTransformChanged.
    GetTransform().RemoveListener(this);
    if (state_->core) state_->core->UnbindBody(*this);
}

void Rigidbody::OnTransformChanged() {
    // The pose writes of PhysicsCore::AfterStep arrive here too, made while the state's
    // writingPose is set.
    if (state_->core) state_->core->BodyMoved(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, MIN_MASS);
    if (state_->inWorld) state_->core->RebuildBody(*this);
    WakeUp();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.f);
    ApplyDamping();
}

void Rigidbody::ApplyDamping() {
    state_->body->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (state_->core) state_->core->ApplyBodySettings(*this);
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    if (state_->core) state_->core->ReaddBody(*this);
}

void Rigidbody::SetConstraints(FreezeAxes constraints) {
    constraints_ = constraints;
    ApplyFactors();
    // The factors only scale what pushes the body from now on; the motion it already
    // has along or about a frozen axis stops here, or it would carry on unopposed.
    btRigidBody& body = *state_->body;
    // The factors are 0 on frozen axes and 1 on free ones: with PositionX frozen, a velocity of
    // (3, 2, 0) becomes (0, 2, 0).
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

void Rigidbody::ApplyFactors() {
    auto free = [&](FreezeAxes axis) { return Has(constraints_, axis) ? btScalar(0) : btScalar(1); };
    state_->body->setLinearFactor(btVector3(free(FreezeAxes::PositionX), free(FreezeAxes::PositionY), free(FreezeAxes::PositionZ)));
    state_->body->setAngularFactor(btVector3(free(FreezeAxes::RotationX), free(FreezeAxes::RotationY), free(FreezeAxes::RotationZ)));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetection mode) {
    collisionDetection_ = mode;
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

Vec3 Rigidbody::Velocity() const {
    return ToVec(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    state_->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    WakeUp();
}

Vec3 Rigidbody::AngularVelocity() const {
    return ToVec(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    state_->body->setAngularVelocity(ToBt(angularVelocity));
    WakeUp();
}

Vec3 Rigidbody::CenterOfMass() const {
    return state_->center;
}

void Rigidbody::SetCenterOfMass(const Vec3& center) {
    state_->autoCenter = false;
    state_->center = center;
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
    state_->autoCenter = true;
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    return ToVec(state_->body->getCenterOfMassPosition());
}

Vec3 Rigidbody::InertiaTensor() const {
    return state_->inertia;
}

void Rigidbody::SetInertiaTensor(const Vec3& inertia) {
    // One flag covers both the tensor and its rotation: setting either ends the automatic mode for
    // both, and this setter leaves the rotation at its last value.
    state_->autoInertia = false;
    state_->inertia = glm::max(inertia, Vec3(0.f));
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

Quat Rigidbody::InertiaTensorRotation() const {
    return state_->inertiaRotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quat& rotation) {
    state_->autoInertia = false;
    // Only a unit quaternion is a pure rotation, so input of another length is scaled here.
    state_->inertiaRotation = glm::normalize(rotation);
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

void Rigidbody::ResetInertiaTensor() {
    state_->autoInertia = true;
    if (state_->inWorld) state_->core->RebuildBody(*this);
}

Vec3 Rigidbody::Position() const {
    if (!state_->inWorld) return GetTransform().Position();
    // Bullet's transform sits at the centre of mass; the inverse of centerFrame leads back to the
    // object's origin. Without rotation, a body at x = 5 whose centre is 1 m along x has its
    // origin at x = 4.
    return ToVec((state_->body->getWorldTransform() * state_->centerFrame.inverse()).getOrigin());
}

Quat Rigidbody::Rotation() const {
    if (!state_->inWorld) return GetTransform().Rotation();
    return bullet::ToQuat((state_->body->getWorldTransform() * state_->centerFrame.inverse()).getRotation());
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The body follows through the transform's listener, not by a direct call to Bullet.
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    GetTransform().SetRotation(rotation);
}

BodyPose Rigidbody::InterpolatedPose(float alpha) const {
    if (!state_->inWorld) return BodyPose{GetTransform().Position(), GetTransform().Rotation()};
    if (interpolation_ == BodyInterpolation::None) return state_->current;
    // The clamp rules out extrapolation. Between x = 2 and x = 4, an alpha of 0.25 gives 2.5.
    const float t = std::clamp(alpha, 0.f, 1.f);
    return BodyPose{glm::mix(state_->previous.position, state_->current.position, t),
                    glm::slerp(state_->previous.rotation, state_->current.rotation, t)};
}

bool Rigidbody::IsSleeping() const {
    return state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Clearing both velocities means that a later wake finds the body at rest.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Every push wakes the body: one already awake, with no time counted towards
    // sleep, has nothing to change.
    if (body.getActivationState() == ACTIVE_TAG && body.getDeactivationTime() == 0.f) return;
    // Activation also resets the deactivation time to zero, so repeated calls then leave at the
    // check above.
    body.activate(true);
}

}  // namespace platform
