/*
 * Takes the clipping planes out of a view-projection matrix and tests boxes against them.
 */
#include "platform/render/Frustum.h"

namespace platform {

Frustum Frustum::FromViewProjection(const Mat4& m) {
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum frustum;
    for (int axis = 0; axis < 3; ++axis) {
        // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are the two inner sides.
        frustum.planes[static_cast<std::size_t>(axis * 2)] = row(3) + row(axis);
        frustum.planes[static_cast<std::size_t>(axis * 2 + 1)] = row(3) - row(axis);
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Vec4& plane : planes) {
        const Vec3 normal{plane};
        // The box's half-size along the unnormalised normal; all terms share its scale, so the
        // sign holds.
        const float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0.f) return false;
    }
    return true;
}

}  // namespace platform
