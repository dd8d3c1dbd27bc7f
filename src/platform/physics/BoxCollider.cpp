#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsCore.h"

namespace platform {

namespace {

// Bullet rounds a box's corners by its margin; thin boxes need a thinner one.
constexpr float BOX_MARGIN = 0.04f;

}  // namespace

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::max(size, Vec3(0.f));
    ShapeChanged();
}

void BoxCollider::BuildShape(ColliderShape& shape, const Vec3& scale) const {
    const Vec3 half = size_ * 0.5f * glm::abs(scale);
    shape.kind = ShapeKind::Box;
    shape.halfExtents = half;
    shape.volume = 8.f * half.x * half.y * half.z;
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    box->setMargin(std::min(BOX_MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
    shape.shape = std::move(box);
}

}  // namespace platform
