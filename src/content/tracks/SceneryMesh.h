#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Mesh;
}

/// Flat-shaded scenery triangles gathered into one mesh: every face keeps its own corners,
/// so edges stay sharp and colours do not bleed. Positions are in the owner's space.
struct SceneryMesh {
    std::vector<platform::Vec3> positions;
    std::vector<platform::Vec3> normals;
    std::vector<platform::Color> colors;
    std::vector<platform::Vec2> uvs;
    std::vector<std::uint32_t> indices;

    /// A four-cornered face a, b, c, d in order round its edge, facing `front` (or, when
    /// `front` is zero, the way its corners wind).
    void Quad(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c, const platform::Vec3& d,
              const platform::Color& color, const platform::Vec3& front = platform::Vec3(0.f), platform::Vec2 uvLow = {0.f, 0.f},
              platform::Vec2 uvHigh = {1.f, 1.f});
    void Triangle(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c, const platform::Color& color,
                  const platform::Vec3& front);
    /// A box round `center` with half sizes along the three given unit axes; `bottom` false
    /// leaves out the face that stands on the ground.
    void Box(const platform::Vec3& center, const platform::Vec3& x, const platform::Vec3& y, const platform::Vec3& z,
             const platform::Vec3& half, const platform::Color& color, bool bottom = false);
    /// An upright box standing on `foot`, turned by `heading` radians about the up axis.
    void Block(const platform::Vec3& foot, float heading, const platform::Vec3& size, const platform::Color& color);
    /// A lathed shape about the up axis through `foot`: `radii[k]` at `heights[k]`, with
    /// `sides` faces round, open at both ends.
    void Lathe(const platform::Vec3& foot, const std::vector<float>& radii, const std::vector<float>& heights, int sides,
               const platform::Color& color, const platform::Color& topColor);
    /// An upright cone (a tree's crown, a peak) on `foot`.
    void Cone(const platform::Vec3& foot, float radius, float height, int sides, const platform::Color& color);

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    std::shared_ptr<platform::Mesh> ToMesh(const char* name) const;
};
