#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Rigidbody;
struct ColliderShape;
struct ColliderState;
struct PhysicsCore;

/// An axis-aligned box in world space, m.
struct ColliderBounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

/// A shape that takes part in physics while it is active and enabled.
///
/// With a `Rigidbody` on its object or an ancestor, a solid collider becomes
/// part of that body's shape (the nearest such body); otherwise it is a static
/// obstacle that follows its transform whenever the transform is written. A
/// trigger collider never blocks anything; it reports overlaps to contact
/// listeners and moves with its object. Sizes are in the object's local units
/// and scale with it; every change, including a transform write, is seen by
/// casts at once.
class Collider : public Component, private TransformListener {
public:
    ~Collider() override;

    Vec3 Center() const { return center_; }  ///< offset of the shape, in the object's local space
    void SetCenter(const Vec3& center);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    /// Shared material; null means the defaults of `PhysicsMaterial`.
    const PhysicsMaterialPtr& Material() const { return material_; }
    void SetMaterial(PhysicsMaterialPtr material);

    /// The body this collider belongs to or follows; null for a static one
    /// and while the collider is not in the simulation.
    Rigidbody* AttachedRigidbody() const;
    /// World bounds of the shape; a zero box while not in the simulation.
    ColliderBounds Bounds() const;
    /// Casts against this collider alone, with the rules of `Physics::Raycast`.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;

protected:
    Collider();

    /// Makes the shape for the object's total `scale`, in the collider's own
    /// frame (centre and object rotation applied by the caller).
    virtual void BuildShape(ColliderShape& shape, const Vec3& scale) const = 0;
    /// A subclass calls this when its size or mesh changes.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsCore;
    friend ColliderState& StateOf(const Collider& collider);

    void OnTransformChanged() override;

    Vec3 center_{0.f};
    bool isTrigger_ = false;
    PhysicsMaterialPtr material_;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace platform
