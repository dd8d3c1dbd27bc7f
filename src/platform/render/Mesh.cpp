/*
 * Keeps mesh data in CPU arrays and copies it into GL buffers on demand. Setters that change
 * vertex or index data mark the mesh dirty, and the next Bind uploads everything again, so several
 * edits in a row cost one upload. Bind must succeed before DrawSubmesh, which relies on the vertex
 * array left bound and on the submesh ranges recorded at the last upload. GPU names carry their
 * context generation, so a new context leads to fresh buffers.
 */
#include "platform/render/Mesh.h"

#include "platform/render/GlPrivate.h"
#include "platform/render/VertexLayout.h"

namespace platform {

struct Mesh::Gpu {
    gl::Name vao, vertices, indices;
    std::vector<std::size_t> offsets;  ///< first index of each submesh
    std::vector<std::size_t> counts;

    ~Gpu() {
        // Names from a lost context are skipped: the same number may by now belong to another
        // object in the new context.
        if (vao.Valid()) glDeleteVertexArrays(1, &vao.id);
        if (vertices.Valid()) glDeleteBuffers(1, &vertices.id);
        if (indices.Valid()) glDeleteBuffers(1, &indices.id);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Gpu type to
// delete it.
Mesh::Mesh() = default;
Mesh::~Mesh() = default;

// gpu_ and dirty_ are left at their defaults, so the copy makes its own buffers at its first Bind
// and never shares or deletes this mesh's.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      positions_(other.positions_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      colors_(other.colors_),
      uv0_(other.uv0_),
      uv1_(other.uv1_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_) {}

void Mesh::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    bounds_ = Bounds{};
    if (!positions_.empty()) {
        // Seeded from a real position; starting at zero would stretch the box to the origin.
        Vec3 low = positions_[0], high = positions_[0];
        for (const Vec3& p : positions_) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        bounds_ = Bounds::FromMinMax(low, high);
    }
    Changed();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetTangents(std::vector<Vec4> tangents) {
    tangents_ = std::move(tangents);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetUv0(std::vector<Vec2> uv) {
    uv0_ = std::move(uv);
    Changed();
}

void Mesh::SetUv1(std::vector<Vec2> uv) {
    uv1_ = std::move(uv);
    Changed();
}

void Mesh::SetSubmeshCount(int count) {
    // A negative count acts as zero; shrinking drops the index lists past the end.
    submeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
    Changed();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int submesh) const {
    // Gives the returned reference something lasting to point to when the submesh is out of range.
    static const std::vector<std::uint32_t> none;
    return submesh >= 0 && submesh < SubmeshCount() ? submeshes_[static_cast<std::size_t>(submesh)] : none;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Setting submesh 2 on an empty mesh also creates 0 and 1, both without triangles.
    if (submesh >= SubmeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    Changed();
}

std::size_t Mesh::TriangleCount() const {
    std::size_t count = 0;
    // Rounds down per submesh, so 7 indices count as 2 triangles.
    for (const auto& indices : submeshes_) count += indices.size() / 3;
    return count;
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv0_.clear();
    uv1_.clear();
    submeshes_.clear();
    bounds_ = Bounds{};
    Changed();
}

void Mesh::RecalculateNormals() {
    // Each triangle adds its face vector to its three vertices, so vertices shared between faces
    // come out smooth and duplicated ones keep hard edges. Indices must be below the position
    // count, as they are not checked.
    std::vector<Vec3> normals(positions_.size(), Vec3(0.f));
    for (const auto& indices : submeshes_)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3& a = positions_[indices[i]];
            const Vec3& b = positions_[indices[i + 1]];
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so large triangles count for more.
            const Vec3& c = positions_[indices[i + 2]];
            // Clockwise from the front in a left-handed space: (b - a) x (c - a) points out.
            const Vec3 face = glm::cross(b - a, c - a);
            for (std::size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
        }
    for (Vec3& n : normals) n = math::Normalize(n);
    SetNormals(std::move(normals));
}

void Mesh::RecalculateTangents() {
    std::vector<Vec3> along(positions_.size(), Vec3(0.f));
    std::vector<Vec3> across(positions_.size(), Vec3(0.f));
    // Without one uv per position there is no u direction to follow, and the existing tangents
    // stay as they are.
    if (uv0_.size() != positions_.size()) return;
    for (const auto& indices : submeshes_)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
            const Vec3 e1 = positions_[ib] - positions_[ia], e2 = positions_[ic] - positions_[ia];
            const Vec2 d1 = uv0_[ib] - uv0_[ia], d2 = uv0_[ic] - uv0_[ia];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle has no area in uv space, so its u direction is undefined and the
            // division would blow up.
            if (std::abs(det) < 1e-12f) continue;
            // Solves e1 = d1.x * u + d1.y * v and e2 = d2.x * u + d2.y * v. With d1 = (1, 0) and
            // d2 = (0, 1), det is 1, u is e1 and v is e2.
            const Vec3 u = (e1 * d2.y - e2 * d1.y) / det, v = (e2 * d1.x - e1 * d2.x) / det;
            for (std::uint32_t k : {ia, ib, ic}) {
                along[k] += u;
                across[k] += v;
            }
        }
    std::vector<Vec4> tangents(positions_.size());
    for (std::size_t k = 0; k < positions_.size(); ++k) {
        const Vec3 n = k < normals_.size() ? normals_[k] : math::UP;
        // Removes the part along the normal, so the tangent lies in the surface. Normals are read
        // here, so they must be set before this runs.
        const Vec3 t = math::Normalize(along[k] - n * glm::dot(n, along[k]));
        // Mirrored uvs make v run against cross(n, t), which is stored as -1.
        tangents[k] = Vec4(t, glm::dot(glm::cross(n, t), across[k]) < 0.f ? -1.f : 1.f);
    }
    SetTangents(std::move(tangents));
}

bool Mesh::Bind() const {
    if (positions_.empty() || !gl::HasContext()) return false;
    // The three names are made together, so the vertex array's validity stands for all of them.
    if (!gpu_ || !gpu_->vao.Valid()) {
        gpu_ = std::make_unique<Gpu>();
        const unsigned generation = gl::Generation();
        glGenVertexArrays(1, &gpu_->vao.id);
        glGenBuffers(1, &gpu_->vertices.id);
        glGenBuffers(1, &gpu_->indices.id);
        gpu_->vao.generation = gpu_->vertices.generation = gpu_->indices.generation = generation;
        glBindVertexArray(gpu_->vao.id);
        glBindBuffer(GL_ARRAY_BUFFER, gpu_->vertices.id);
        // The vertex array remembers this binding, so the index upload below needs no bind of its
        // own; GL_ARRAY_BUFFER is not remembered and is bound again there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_->indices.id);
        vertex::DescribeLayout();
        // New buffers are empty even if the CPU data has not changed since the last upload.
        dirty_ = true;
    }
    glBindVertexArray(gpu_->vao.id);
    if (dirty_) {
        const std::vector<float> interleaved = vertex::Interleave(*this);
        glBindBuffer(GL_ARRAY_BUFFER, gpu_->vertices.id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        std::vector<std::uint32_t> all;
        gpu_->offsets.clear();
        gpu_->counts.clear();
        // Submeshes share one index buffer, end to end: sizes 6 and 3 give offsets 0 and 6.
        for (const auto& indices : submeshes_) {
            gpu_->offsets.push_back(all.size());
            gpu_->counts.push_back(indices.size());
            all.insert(all.end(), indices.begin(), indices.end());
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(), GL_STATIC_DRAW);
        dirty_ = false;
    }
    return true;
}

void Mesh::DrawSubmesh(int submesh) const {
    // Checked against the uploaded ranges, not submeshes_, which may have changed since Bind.
    if (!gpu_ || submesh < 0 || static_cast<std::size_t>(submesh) >= gpu_->counts.size()) return;
    const auto index = static_cast<std::size_t>(submesh);
    if (gpu_->counts[index] == 0) return;
    // GL takes the start in bytes, so offset 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu_->counts[index]), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(gpu_->offsets[index] * sizeof(std::uint32_t)));
}

}  // namespace platform
