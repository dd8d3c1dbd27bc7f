#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

/// Triangles in the mesh's own space, kept on the CPU and copied to the GPU
/// when first drawn after a change. Arrays other than positions may be empty
/// (normals then point up, colours are white, tangents and uvs zero); when
/// given, they have one entry per position. Triangles are wound clockwise
/// seen from their front, and are split into submeshes, one material each.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec4>& Tangents() const { return tangents_; }  ///< xyz along u, w the handedness of v
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vec2>& Uv0() const { return uv0_; }
    const std::vector<Vec2>& Uv1() const { return uv1_; }
    void SetPositions(std::vector<Vec3> positions);
    void SetNormals(std::vector<Vec3> normals);
    void SetTangents(std::vector<Vec4> tangents);
    void SetColors(std::vector<Color> colors);
    void SetUv0(std::vector<Vec2> uv);
    void SetUv1(std::vector<Vec2> uv);

    int SubmeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubmeshCount(int count);
    const std::vector<std::uint32_t>& Triangles(int submesh = 0) const;
    /// Three indices per triangle; grows the submesh count when needed.
    void SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
    std::size_t TriangleCount() const;
    void Clear();

    /// Box around the positions, kept up to date by every position change.
    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateNormals();
    void RecalculateTangents();

    /// A 1 m cube centred on the origin, one colour-free face per side.
    static std::shared_ptr<Mesh> Cube();
    /// A sphere of 1 m diameter.
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    /// A flat square in x/z facing up, `size` m on a side, split into cells.
    static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(10.f), int cells = 1);
    /// An upright cylinder 1 m tall and 1 m across, with caps.
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);

    // ---- drawing, for the renderer; needs a GL context ----
    /// Binds the vertex arrays, copying to the GPU first when stale; false when empty.
    bool Bind() const;
    void DrawSubmesh(int submesh) const;

private:
    struct Gpu;
    void Changed() { dirty_ = true; }

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vec2> uv0_;
    std::vector<Vec2> uv1_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    mutable std::unique_ptr<Gpu> gpu_;
    mutable bool dirty_ = true;
};

}  // namespace platform
