/*
 * Turns a shared triangle mesh into a Bullet shape: a convex hull when the collider is convex or
 * the shape must be, otherwise the exact triangle surface. The setters store their value and call
 * ShapeChanged; BuildShape then works from whatever mesh is held when it runs. It checks the mesh
 * first, so the two builders can take the first vertex and trust every index without looking
 * again.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/physics/GriddedMeshShape.h"
#include "platform/physics/PhysicsCore.h"

namespace platform {

using bullet::ToBt;

namespace {

// Bullet rounds a hull outwards by its margin; a thin one keeps shapes where they are drawn.
constexpr float HULL_MARGIN = 0.01f;

// Measures the box around the scaled vertices, not the mesh's own volume: corners (0,0,0) and
// (1,2,3) at scale 2 give 2 * 4 * 6 = 48. Scaling before comparing keeps low and high in order
// under a negative scale.
float BoundsVolume(const CollisionMesh& mesh, const Vec3& scale) {
    Vec3 low(math::INFINITY_F), high(-math::INFINITY_F);
    for (const Vec3& vertex : mesh.vertices) {
        low = glm::min(low, vertex * scale);
        high = glm::max(high, vertex * scale);
    }
    // With no vertices, high - low is minus infinity on each axis; the clamp makes the volume 0.
    const Vec3 size = glm::max(high - low, Vec3(0.f));
    return size.x * size.y * size.z;
}

void BuildHull(ColliderShape& shape, const CollisionMesh& mesh, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>(&mesh.vertices.front().x, int(mesh.vertices.size()), int(sizeof(Vec3)));
    hull->optimizeConvexHull();
    hull->setLocalScaling(ToBt(scale));
    hull->setMargin(HULL_MARGIN);
    shape.kind = ShapeKind::ConvexHull;
    shape.shape = std::move(hull);
}

void BuildTriangles(ColliderShape& shape, const CollisionMesh& mesh, const Vec3& scale) {
    // Bullet only reads through these pointers; the shared mesh outlives the shape.
    auto* indices = reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices.data()));
    // Compiles only while btScalar is float, the vertex type the grid also needs.
    auto* vertices = const_cast<btScalar*>(&mesh.vertices.front().x);
    // The division drops an incomplete last triangle: 7 indices give 2 triangles.
    shape.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh.indices.size() / 3), indices, int(3 * sizeof(std::uint32_t)), int(mesh.vertices.size()), vertices, int(sizeof(Vec3)));
    shape.meshInterface->setScaling(ToBt(scale));  // before the tree is built, so that it is built once
    // The shape works through this raw pointer, so the interface must live as long as the shape
    // does.
    auto triangles = std::make_unique<GriddedMeshShape>(shape.meshInterface.get());
    shape.kind = ShapeKind::TriangleMesh;
    shape.meshScale = scale;
    shape.shape = std::move(triangles);
}

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    SetMesh(std::move(mesh));
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::BuildShape(ColliderShape& shape, const Vec3& scale) const {
    if (!mesh_ || mesh_->vertices.empty() || mesh_->indices.size() < 3) {
        shape.kind = ShapeKind::Empty;
        shape.shape = std::make_unique<btEmptyShape>();
        return;
    }
    const std::size_t count = mesh_->vertices.size();
    // With 4 vertices the last valid index is 3. Bullet would read past the array for a larger
    // one, so a single bad index empties the whole shape.
    if (std::any_of(mesh_->indices.begin(), mesh_->indices.end(), [&](std::uint32_t index) { return index >= count; })) {
        Log::Write(LogLevel::Error, "MeshCollider: a triangle index lies past the last vertex", this);
        shape.kind = ShapeKind::Empty;
        shape.shape = std::make_unique<btEmptyShape>();
        return;
    }
    // Holding the mesh here keeps its arrays alive for the triangle shape even after SetMesh
    // replaces mesh_.
    shape.mesh = mesh_;
    shape.volume = BoundsVolume(*mesh_, scale);
    if (convex_ || shape.convexOnly)
        BuildHull(shape, *mesh_, scale);
    else
        BuildTriangles(shape, *mesh_, scale);
}

}  // namespace platform
