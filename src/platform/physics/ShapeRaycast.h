#pragma once

// Casts against one collider's shape. Boxes, balls and capsules are solved in
// closed form, triangle meshes through their bounding-volume tree. For this
// module's .cpp files only.

#include "platform/physics/BulletPrivate.h"
#include "platform/physics/Physics.h"

namespace platform {

struct ColliderShape;

struct ShapeRay {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  ///< unit length
    float length = 0.f;             ///< m
    bool backfaces = false;         ///< whether triangles are hit from behind
    bool barycentric = true;        ///< whether a mesh hit gets its corners' weights
};

/// The first point where the ray enters the collider within its length; a
/// ray that starts inside misses. Fills every field of `hit`.
bool RaycastCollider(const Collider& collider, const ShapeRay& ray, RaycastHit& hit);

/// World bounds of a shape placed at `pose`.
void ShapeBounds(const ColliderShape& shape, const btTransform& pose, Vec3& min, Vec3& max);

/// Weights of a mesh triangle's corners at a point on it, in the shape's frame.
Vec3 MeshBarycentric(const ColliderShape& shape, int triangle, const Vec3& localPoint);

}  // namespace platform
