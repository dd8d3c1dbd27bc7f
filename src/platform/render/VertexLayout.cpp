/*
 * Packs a mesh's separate arrays into one float stream and describes that stream to GL.
 * Interleave's write order and DescribeLayout's offsets must agree, along with FLOATS.
 */
#include "platform/render/VertexLayout.h"

#include <cstdint>

#include "platform/render/GlPrivate.h"

namespace platform::vertex {

void DescribeLayout() {
    constexpr GLsizei stride = FLOATS * sizeof(float);
    // Offsets count floats: COLOR at 10 starts at byte 40 of a 72-byte vertex. UV1 ends at 16 + 2
    // = 18, which is FLOATS.
    const struct {
        Slot slot;
        GLint size;
        int offset;
    } attributes[] = {{POSITION, 3, 0}, {NORMAL, 3, 3}, {TANGENT, 4, 6}, {COLOR, 4, 10}, {UV0, 2, 14}, {UV1, 2, 16}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.slot);
        // With an array buffer bound, GL reads the pointer argument as a byte offset into it.
        glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset) * sizeof(float)));
    }
}

std::vector<float> Interleave(const Mesh& mesh) {
    const std::size_t count = mesh.Positions().size();
    std::vector<float> out;
    out.reserve(count * FLOATS);
    // An array whose length differs from the positions' is treated as absent.
    const auto has = [count](const auto& array) { return array.size() == count; };
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 p = mesh.Positions()[i];
        const Vec3 n = has(mesh.Normals()) ? mesh.Normals()[i] : math::UP;
        const Vec4 t = has(mesh.Tangents()) ? mesh.Tangents()[i] : Vec4(0.f);
        const Color c = has(mesh.Colors()) ? mesh.Colors()[i] : Color{};
        const Vec2 a = has(mesh.Uv0()) ? mesh.Uv0()[i] : Vec2(0.f);
        const Vec2 b = has(mesh.Uv1()) ? mesh.Uv1()[i] : Vec2(0.f);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, t.z, t.w, c.r, c.g, c.b, c.a, a.x, a.y, b.x, b.y});
    }
    return out;
}

}  // namespace platform::vertex
