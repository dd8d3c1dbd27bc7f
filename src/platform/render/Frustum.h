#pragma once

// The six planes of a view, for culling boxes.

#include <array>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

struct Frustum {
    std::array<Vec4, 6> planes;  ///< xyz inward normal, w offset

    /// The view of a matrix that maps world space to GL clip space.
    static Frustum FromViewProjection(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& bounds) const;
};

}  // namespace platform
