/*
 * Merges the submeshes of static renderers that share a material, layer, grid cell and shadow
 * flags into single world-space meshes, so that each group can be drawn at once.
 * UpdateStaticBatches compares the present candidates with those of the last build and returns
 * early when nothing changed. Otherwise it groups submeshes by key, passes each group of two or
 * more through Append and Finish, and records the pairs it merged in batchedSubmeshes. The
 * comparison looks at which renderers there are, not at their transforms, meshes or materials;
 * rebuildBatches forces a rebuild regardless.
 */
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererPrivate.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Merged meshes are split on a grid of this size, so that culling still
// drops the parts of a track that lie out of view.
constexpr float BATCH_CELL = 64.f;  ///< m

using BatchKey = std::tuple<const Material*, int, int, int, int, bool, bool>;  // material, layer, cell x, y, z, casts, receives

// Holds a bare pointer because it lives no longer than one rebuild.
struct Part {
    const MeshRenderer* renderer;
    int submesh;
};

// The centre of the bounds picks the cell, so a large renderer goes whole into one cell and its
// batch may reach beyond it. floor keeps cells equally wide on both sides of zero: x = 70 gives
// cell 1 and x = -10 gives cell -1, where a plain cast would put -10 in cell 0.
BatchKey KeyOf(const MeshRenderer& renderer, int submesh) {
    const Vec3 cell = glm::floor(renderer.WorldBounds().center / BATCH_CELL);
    return {renderer.MaterialForSubmesh(submesh).get(),
            renderer.Owner().Layer(),
            static_cast<int>(cell.x),
            static_cast<int>(cell.y),
            static_cast<int>(cell.z),
            renderer.CastsShadows(),
            renderer.ReceivesShadows()};
}

struct Merged {
    std::vector<Vec3> positions, normals;
    std::vector<Vec4> tangents;
    std::vector<Color> colors;
    std::vector<Vec2> uv0, uv1;
    std::vector<std::uint32_t> indices;
};

// Appends one submesh's triangles, carried into world space, copying only the vertices they use.
void Append(const MeshRenderer& renderer, int submesh, Merged& merged) {
    const Mesh& mesh = *renderer.GetMesh();
    const Mat4 model = renderer.GetTransform().LocalToWorld();
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: stretching
    // x by 2 must halve a normal's x, not double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto count = mesh.Positions().size();
    // An array counts only with one entry per position. Otherwise a default goes in for each
    // vertex, which keeps the merged arrays equally long.
    const auto has = [count](const auto& array) { return array.size() == count; };
    // Maps this mesh's indices to merged ones. With 100 vertices already merged, indices 7, 9, 7
    // become 100, 101, 100. It starts empty for each part, since index 7 of another mesh is
    // another vertex.
    std::unordered_map<std::uint32_t, std::uint32_t> remap;
    for (std::uint32_t index : mesh.Triangles(submesh)) {
        auto [it, added] = remap.emplace(index, static_cast<std::uint32_t>(merged.positions.size()));
        if (added) {
            merged.positions.push_back(Vec3(model * Vec4(mesh.Positions()[index], 1.f)));
            merged.normals.push_back(math::Normalize(normalMatrix * (has(mesh.Normals()) ? mesh.Normals()[index] : math::UP)));
            const Vec4 t = has(mesh.Tangents()) ? mesh.Tangents()[index] : Vec4(0.f);
            // A tangent lies along the surface, so it takes the model matrix itself; w is a sign,
            // not a direction, and passes unchanged.
            merged.tangents.push_back(Vec4(math::Normalize(glm::mat3(model) * Vec3(t)), t.w));
            merged.colors.push_back(has(mesh.Colors()) ? mesh.Colors()[index] : Color{});
            merged.uv0.push_back(has(mesh.Uv0()) ? mesh.Uv0()[index] : Vec2(0.f));
            merged.uv1.push_back(has(mesh.Uv1()) ? mesh.Uv1()[index] : Vec2(0.f));
        }
        merged.indices.push_back(it->second);
    }
}

std::shared_ptr<Mesh> Finish(Merged&& merged) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Static batch");
    mesh->SetPositions(std::move(merged.positions));
    mesh->SetNormals(std::move(merged.normals));
    mesh->SetTangents(std::move(merged.tangents));
    mesh->SetColors(std::move(merged.colors));
    mesh->SetUv0(std::move(merged.uv0));
    mesh->SetUv1(std::move(merged.uv1));
    mesh->SetTriangles(std::move(merged.indices));
    return mesh;
}

}  // namespace

std::vector<MeshRenderer*> Renderer::Impl::StaticCandidates() const {
    // A renderer of a detail level comes and goes by distance, so it stays on its own.
    std::unordered_set<const MeshRenderer*> inGroups;
    for (const LodGroup* group : world.FindAll<LodGroup>())
        for (const LodGroup::Level& level : group->Levels())
            for (const auto& renderer : level.renderers) inGroups.insert(renderer.Get());
    std::vector<MeshRenderer*> candidates;
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>())
        if (renderer->IsStatic() && renderer->GetMesh() && !renderer->SharedMaterials().empty() && !inGroups.contains(renderer))
            candidates.push_back(renderer);
    return candidates;
}

void Renderer::Impl::UpdateStaticBatches() {
    const std::vector<MeshRenderer*> candidates = StaticCandidates();
    bool same = !rebuildBatches && candidates.size() == batchedFrom.size();
    // Compares position by position, so the same renderers in a different order also cause a
    // rebuild.
    for (std::size_t i = 0; same && i < candidates.size(); ++i) same = batchedFrom[i].Get() == candidates[i];
    if (same) return;
    rebuildBatches = false;
    batches.clear();
    batchedSubmeshes.clear();
    batchedFrom.assign(candidates.begin(), candidates.end());
    std::map<BatchKey, std::vector<Part>> groups;
    for (const MeshRenderer* renderer : candidates)
        for (int submesh = 0; submesh < renderer->GetMesh()->SubmeshCount(); ++submesh)
            groups[KeyOf(*renderer, submesh)].push_back(Part{renderer, submesh});
    for (const auto& [key, parts] : groups) {
        // A lone submesh gains nothing from merging. It stays out of batchedSubmeshes, which marks
        // it as not covered by a batch.
        if (parts.size() < 2) continue;
        Merged merged;
        for (const Part& part : parts) {
            Append(*part.renderer, part.submesh, merged);
            batchedSubmeshes.insert({part.renderer, part.submesh});
        }
        auto mesh = Finish(std::move(merged));
        // Read before the mesh pointer is moved into the batch; afterwards it would be null.
        const Bounds bounds = mesh->GetBounds();
        // The parts agree on everything in the key, so the first one's material stands for the
        // whole group.
        batches.push_back(StaticBatch{std::move(mesh), parts.front().renderer->MaterialForSubmesh(parts.front().submesh), std::get<1>(key),
                                      bounds, std::get<5>(key), std::get<6>(key)});
    }
}

}  // namespace platform
