#pragma once

#include "platform/math/Math.h"

namespace platform {

/// An axis-aligned box: centre and half-extents, in whatever space its owner names.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  ///< half the size on each axis

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return Bounds{(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.f; }

    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    /// The box around this one once carried through `transform`.
    Bounds Transformed(const Mat4& transform) const;
    float SqrDistance(const Vec3& point) const;
};

}  // namespace platform
