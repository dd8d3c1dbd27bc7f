/*
 * Ties a collider to the physics core: enabling binds it and listens to its transform, disabling
 * undoes both, and changes of place, trigger flag or shape are passed to the core as a move, a
 * rebind or a reshape. The core pointer, the bound flag and the shape sit in the `ColliderState`,
 * and the queries return an empty result while it is unbound.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsCore.h"
#include "platform/physics/ShapeRaycast.h"
#include "platform/scene/World.h"

namespace platform {

using bullet::ToVec;

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    if (state_->bound && state_->core) state_->core->UnbindCollider(*this);
}

void Collider::OnEnable() {
    PhysicsCore& core = GetWorld().GetService<PhysicsWorld>().Core();
    // Set before the listener is added, since `OnTransformChanged` passes nothing on while this is
    // null.
    state_->core = &core;
    GetTransform().AddListener(this);
    core.BindCollider(*this);
}

void Collider::OnDisable() {
    GetTransform().RemoveListener(this);
    if (state_->core) state_->core->UnbindCollider(*this);
}

void Collider::OnTransformChanged() {
    if (state_->core) state_->core->ColliderMoved(*this);
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    if (state_->bound) state_->core->ColliderMoved(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    if (state_->bound) state_->core->RebindCollider(*this);
}

void Collider::SetMaterial(PhysicsMaterialPtr material) {
    material_ = std::move(material);
}

void Collider::ShapeChanged() {
    if (state_->core)
        state_->core->ColliderReshaped(*this);
    else
        state_->shapeBuilt = false;
}

Rigidbody* Collider::AttachedRigidbody() const {
    return state_->bound ? state_->body : nullptr;
}

ColliderBounds Collider::Bounds() const {
    if (!state_->bound) return {};
    ColliderBounds bounds;
    ShapeBounds(state_->shape, ShapeWorldTransform(*this), bounds.min, bounds.max);
    return bounds;
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
    if (!state_->bound) return false;
    const float length = glm::length(direction);
    // Negated comparisons also turn away NaN, and a zero direction stops here before the division
    // below.
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
    const float reach = std::min(maxDistance, state_->core->settings.maxRayLength);
    // The direction becomes a unit vector, so (0, 0, 2) with a distance of 5 still gives a reach
    // of 5.
    const ShapeRay ray{origin, direction / length, reach, state_->core->settings.queriesHitBackfaces};
    return RaycastCollider(*this, ray, hit);
}

}  // namespace platform
