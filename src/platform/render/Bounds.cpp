/*
 * Implements the overlap, growth and distance tests of a centre and half-extent box. Growing goes
 * through the corners and back, while the tests work on offsets between centres.
 */
#include "platform/render/Bounds.h"

#include <cmath>

namespace platform {

bool Bounds::Contains(const Vec3& point) const {
    const Vec3 offset = glm::abs(point - center);
    return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Centres 3 apart with half-sizes 1 and 2 give a gap of 0, so touching boxes count as
    // intersecting.
    const Vec3 gap = glm::abs(center - other.center) - (extents + other.extents);
    return gap.x <= 0.f && gap.y <= 0.f && gap.z <= 0.f;
}

// The current box is always kept, so growing a default box keeps the origin inside.
void Bounds::Encapsulate(const Vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Mat4& transform) const {
    // The new half-extents are the old ones through the absolute rotation-scale part.
    const Vec3 newCenter = Vec3(transform * Vec4(center, 1.f));
    Vec3 newExtents{0.f};
    for (int column = 0; column < 3; ++column) newExtents += glm::abs(Vec3(transform[column])) * extents[column];
    return Bounds{newCenter, newExtents};
}

// Zero for a point inside or on the box.
float Bounds::SqrDistance(const Vec3& point) const {
    const Vec3 outside = glm::max(glm::abs(point - center) - extents, Vec3(0.f));
    return glm::dot(outside, outside);
}

}  // namespace platform
