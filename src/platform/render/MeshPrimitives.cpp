/*
 * Generates the cube, sphere, plane and cylinder meshes. Each shape adds vertices with outward
 * normals and uvs to a Builder, joins them by index into quads or triangles, and ends with Finish,
 * which moves the arrays into a Mesh. Because Triangle fixes the winding from the normals, those
 * must be right before any triangle is added.
 */
#include <cmath>

#include "platform/render/Mesh.h"

namespace platform {

namespace {

// Primitives are built with any winding, then each triangle is turned to
// face along its vertices' normals; this keeps the builders short.
struct Builder {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(Vec3 p, Vec3 n, Vec2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Drops triangles without area, such as those where a sphere's quads shrink to a point at
        // the poles. The value compared is four times the squared area.
        if (glm::dot(face, face) < 1e-14f) return;
        // The cross product points out of the front for the mesh's winding, so a negative dot
        // means the triangle faces inwards and swapping two corners turns it.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners must follow the outline, as the split runs along the diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUv0(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        // Comes last because it reads the positions, normals, uvs and triangles set above.
        mesh->RecalculateTangents();
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    Builder b;
    const Vec3 axes[3] = {math::RIGHT, math::UP, math::FORWARD};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            const Vec3 n = axes[axis] * sign;
            // Up would be parallel to the normal on the top and bottom faces and make u zero, so
            // forward is used there.
            const Vec3 v = axis == 1 ? math::FORWARD : math::UP;
            // Makes u run to the right as seen from outside: for the face towards -z, it is +x.
            const Vec3 u = glm::cross(v, -n);
            const Vec3 c = n * 0.5f;
            // Each face has its own four corners, 24 in all, so normals stay flat. The order in
            // which the arguments are evaluated does not matter, since Quad works from the
            // returned indices.
            b.Quad(b.Add(c - u * 0.5f - v * 0.5f, n, {0.f, 0.f}), b.Add(c - u * 0.5f + v * 0.5f, n, {0.f, 1.f}),
                   b.Add(c + u * 0.5f + v * 0.5f, n, {1.f, 1.f}), b.Add(c + u * 0.5f - v * 0.5f, n, {1.f, 0.f}));
        }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    // Both loops include their end value: the last column repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam. The defaults give 17 x
    // 25 = 425 vertices.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = math::PI * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = 2.f * math::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.Add(n * 0.5f, n,
                  {static_cast<float>(s) / static_cast<float>(segments), 1.f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    // Must match the order of adding above; with 24 segments, row 1 starts at 25.
    const auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int cells) {
    cells = std::max(cells, 1);
    Builder b;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const Vec2 t{static_cast<float>(x) / static_cast<float>(cells), static_cast<float>(z) / static_cast<float>(cells)};
            // Shifting by half centres the square: size 10 runs from -5 to 5.
            b.Add(Vec3((t.x - 0.5f) * size.x, 0.f, (t.y - 0.5f) * size.y), math::UP, t);
        }
    // Rows hold one vertex more than cells; with 2 cells, at(1, 2) is 5.
    const auto at = [cells](int z, int x) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) b.Quad(at(z, x), at(z + 1, x), at(z + 1, x + 1), at(z, x + 1));
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2.f * math::PI * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 n{std::cos(phi), 0.f, std::sin(phi)};
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        // Bottom then top, so column s owns indices 2s and 2s + 1, which the side quads below
        // count on.
        b.Add(n * 0.5f - math::UP * 0.5f, n, {u, 0.f});
        b.Add(n * 0.5f + math::UP * 0.5f, n, {u, 1.f});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::uint32_t>(s * 2);
        b.Quad(i, i + 1, i + 3, i + 2);
    }
    for (float sign : {-1.f, 1.f}) {
        const Vec3 n = math::UP * sign;
        // Caps get their own vertices because their normals differ from the sides' along the
        // shared rim.
        const std::uint32_t centre = b.Add(n * 0.5f, n, {0.5f, 0.5f});
        // The rim follows its centre directly; with 24 segments the sides use 0 to 49, so the
        // lower cap has its centre at 50 and its rim from 51.
        const std::uint32_t first = centre + 1;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.f * math::PI * static_cast<float>(s) / static_cast<float>(segments);
            b.Add(Vec3(std::cos(phi) * 0.5f, sign * 0.5f, std::sin(phi) * 0.5f), n,
                  {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            b.Triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
    }
    return b.Finish("Cylinder");
}

}  // namespace platform
