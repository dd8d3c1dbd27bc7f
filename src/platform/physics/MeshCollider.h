#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

/// Triangles for a mesh collider, in the object's local space. A triangle's
/// front is the side from which its three corners run clockwise.
struct CollisionMesh {
    std::vector<Vec3> vertices;          ///< m
    std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// A shape made of triangles. As a static or kinematic shape it is the exact
/// triangle surface (hit from the front by casts); set convex, or on a body
/// that moves by forces, it is the convex hull of the vertices, rounded
/// outwards by 1 cm. The mesh is shared, so many colliders can use one
/// without copies.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    void BuildShape(ColliderShape& shape, const Vec3& scale) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace platform
