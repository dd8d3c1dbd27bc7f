/*
 * Turns a ball's radius and its object's scale into a Bullet sphere and a volume.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsCore.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    ShapeChanged();
}

void SphereCollider::BuildShape(ColliderShape& shape, const Vec3& scale) const {
    const Vec3 size = glm::abs(scale);
    // Signs are dropped first: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float radius = radius_ * std::max({size.x, size.y, size.z});
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius;
    shape.volume = 4.f / 3.f * math::PI * radius * radius * radius;
    shape.shape = std::make_unique<btSphereShape>(radius);
}

}  // namespace platform
