/*
 * Turns simple shapes into flat-shaded triangles held in growing arrays, then copies those arrays
 * into a render mesh. Boxes and lathes are broken into calls to Quad and cones into calls to
 * Triangle, and these two do all the appending. Both add one position, normal, colour and uv per
 * corner, so the four vertex arrays stay the same length and one index serves them all. Callers
 * say which way a face should look, so the shape code need not track the winding of its corners.
 */
#include "content/tracks/SceneryMesh.h"

#include <cmath>

#include "platform/render/Mesh.h"

namespace math = platform::math;
using platform::Color;
using platform::Vec2;
using platform::Vec3;

// The normal comes from a, b and c alone, so d should lie in their plane for the shading to fit
// the whole face.
void SceneryMesh::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec3& front, Vec2 uvLow,
                       Vec2 uvHigh) {
    Vec3 normal = math::Cross(b - a, c - a);
    // The squared length of `front` tells a given direction from the zero default, which leaves
    // the winding as passed in.
    const bool flip = math::Dot(front, front) > 0.f && math::Dot(normal, front) < 0.f;
    if (flip) normal = -normal;
    const float length = glm::length(normal);
    // Corners a, b and c in one line give a zero cross product; the up vector stands in so that no
    // division by zero reaches the normals.
    normal = length > 0.f ? normal / length : math::UP;
    // Taken before the corners are appended, so it is the index of a. With 8 vertices already
    // stored, the new face uses 8 to 11.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c, d});
    normals.insert(normals.end(), 4, normal);
    colors.insert(colors.end(), 4, color);
    uvs.insert(uvs.end(), {{uvLow.x, uvLow.y}, {uvHigh.x, uvLow.y}, {uvHigh.x, uvHigh.y}, {uvLow.x, uvHigh.y}});
    // Turning the normal is not enough: the index order is reversed too, so that the winding
    // agrees with it. Both orders split the face along the a-c diagonal.
    if (flip) {
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    } else {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void SceneryMesh::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& front) {
    Vec3 normal = math::Cross(b - a, c - a);
    const bool flip = math::Dot(normal, front) < 0.f;
    if (flip) normal = -normal;
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), 3, math::Normalize(normal));
    colors.insert(colors.end(), 3, color);
    uvs.insert(uvs.end(), 3, Vec2(0.f));
    if (flip) {
        indices.insert(indices.end(), {base, base + 2, base + 1});
    } else {
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
}

void SceneryMesh::Box(const Vec3& center, const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& half, const Color& color, bool bottom) {
    const Vec3 hx = x * half.x, hy = y * half.y, hz = z * half.z;
    // Each sign picks one end of an axis: corner(-1, 1, -1) is the low x, high y, low z corner.
    const auto corner = [&](float sx, float sy, float sz) { return center + hx * sx + hy * sy + hz * sz; };
    // Sides a little darker than the top, as if lit from above even in shade.
    const Color side{color.r * 0.9f, color.g * 0.9f, color.b * 0.9f, color.a};
    // The last argument of each call is the outward axis, which lets Quad settle the winding
    // whatever order the corners come in.
    Quad(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), color, y);
    Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), side, -z);
    Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), side, z);
    Quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), side, -x);
    Quad(corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1), side, x);
    if (bottom) Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), side, -y);
}

// At heading 0 the box's x and z axes are the world's; at a quarter turn its z axis points along
// world +x. `size` holds full measures, so it is halved for Box and the centre is raised by half
// the height to put the underside on `foot`.
void SceneryMesh::Block(const Vec3& foot, float heading, const Vec3& size, const Color& color) {
    const Vec3 x(std::cos(heading), 0.f, -std::sin(heading));
    const Vec3 z(std::sin(heading), 0.f, std::cos(heading));
    Box(foot + Vec3(0.f, size.y * 0.5f, 0.f), x, math::UP, z, size * 0.5f, color);
}

void SceneryMesh::Lathe(const Vec3& foot, const std::vector<float>& radii, const std::vector<float>& heights, int sides, const Color& color,
                        const Color& topColor) {
    // Lists of unequal length are cut to the shorter. Fewer than two rings draw nothing, which
    // also keeps the division by `rings - 1` away from zero.
    const std::size_t rings = std::min(radii.size(), heights.size());
    for (std::size_t r = 0; r + 1 < rings; ++r) {
        // One shade per band, taken at its upper ring: three rings give bands at 0.5 and 1, so the
        // top band is fully `topColor` and the lowest is already partly blended.
        const float t = static_cast<float>(r + 1) / static_cast<float>(rings - 1);
        const Color shade = math::Lerp(color, topColor, t);
        for (int k = 0; k < sides; ++k) {
            const float a0 = 2.f * math::PI * static_cast<float>(k) / static_cast<float>(sides);
            const float a1 = 2.f * math::PI * static_cast<float>(k + 1) / static_cast<float>(sides);
            const auto at = [&](float angle, std::size_t ring) {
                return foot + Vec3(std::cos(angle) * radii[ring], heights[ring], std::sin(angle) * radii[ring]);
            };
            // Points away from the axis at the middle of the face, so each side looks outwards.
            const Vec3 out(std::cos((a0 + a1) * 0.5f), 0.f, std::sin((a0 + a1) * 0.5f));
            Quad(at(a0, r), at(a1, r), at(a1, r + 1), at(a0, r + 1), shade, out);
        }
    }
}

// The base is left open. A negative height puts the tip below `foot`, and the outward direction
// then leans down instead of up.
void SceneryMesh::Cone(const Vec3& foot, float radius, float height, int sides, const Color& color) {
    const Vec3 tip = foot + Vec3(0.f, height, 0.f);
    for (int k = 0; k < sides; ++k) {
        const float a0 = 2.f * math::PI * static_cast<float>(k) / static_cast<float>(sides);
        const float a1 = 2.f * math::PI * static_cast<float>(k + 1) / static_cast<float>(sides);
        const Vec3 p0 = foot + Vec3(std::cos(a0), 0.f, std::sin(a0)) * radius;
        const Vec3 p1 = foot + Vec3(std::cos(a1), 0.f, std::sin(a1)) * radius;
        const Vec3 out(std::cos((a0 + a1) * 0.5f), height < 0.f ? -0.4f : 0.4f, std::sin((a0 + a1) * 0.5f));
        // Fakes light from the +x side: the factor runs from 1 for a face towards +x down to 0.7
        // for one towards -x. Alpha is set to 1 whatever `color` holds.
        const float lit = 0.85f + 0.15f * std::cos((a0 + a1) * 0.5f);
        Triangle(p0, p1, tip, Color{color.r * lit, color.g * lit, color.b * lit, 1.f}, out);
    }
}

// The gathered arrays are left unchanged, so further faces can be added afterwards and another
// mesh made.
std::shared_ptr<platform::Mesh> SceneryMesh::ToMesh(const char* name) const {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetName(name);
    mesh->SetPositions(positions);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUv0(uvs);
    mesh->SetTriangles(indices);
    return mesh;
}
