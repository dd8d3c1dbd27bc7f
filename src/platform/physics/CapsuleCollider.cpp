/*
 * Builds a Bullet capsule from a radius, an end-to-end height and an axis; each setter stores its
 * value, sizes clamped to zero or more, before it reports the change through `ShapeChanged`.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsCore.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::max(height, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(ColliderShape& shape, const Vec3& scale) const {
    const Vec3 size = glm::abs(scale);
    const int axis = int(direction_);
    // The caps must stay round, so the larger of the two scales across the axis sets the radius.
    const float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    const float radius = radius_ * across;
    // Half the straight part, without the caps: height 2 and radius 0.5 at scale 1 give 0.5; a
    // height under twice the radius gives 0, a ball.
    const float halfLength = std::max(0.f, height_ * size[axis] * 0.5f - radius);
    shape.kind = ShapeKind::Capsule;
    shape.axis = axis;
    shape.radius = radius;
    shape.halfLength = halfLength;
    shape.volume = math::PI * radius * radius * (2.f * halfLength + 4.f / 3.f * radius);
    switch (direction_) {
        case Axis::X:
            shape.shape = std::make_unique<btCapsuleShapeX>(radius, 2.f * halfLength);
            break;
        case Axis::Y:
            shape.shape = std::make_unique<btCapsuleShape>(radius, 2.f * halfLength);
            break;
        case Axis::Z:
            shape.shape = std::make_unique<btCapsuleShapeZ>(radius, 2.f * halfLength);
            break;
    }
}

}  // namespace platform
