/*
 * Keeps a renderer's material slots and finds the material of a submesh and the world box of the
 * mesh. owned_ runs beside materials_ and marks slots that hold a private copy; it may be shorter
 * until OwnMaterial evens it out. Putting a shared material in a slot must clear its mark, or
 * OwnMaterial would hand out the shared one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

namespace platform {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    if (!owned_.empty()) owned_.front() = false;
}

Material& MeshRenderer::OwnMaterial(int index) {
    const auto slot = static_cast<std::size_t>(std::max(index, 0));
    if (materials_.size() <= slot) materials_.resize(slot + 1);
    owned_.resize(materials_.size(), false);
    if (!owned_[slot]) {
        materials_[slot] = materials_[slot] ? materials_[slot]->Clone() : Material::Create();
        owned_[slot] = true;
    }
    return *materials_[slot];
}

std::shared_ptr<Material> MeshRenderer::MaterialForSubmesh(int submesh) const {
    if (materials_.empty()) return nullptr;
    // With two materials, submesh 5 gives slot 1 and submesh -1 gives slot 0. The empty check
    // comes first because size() - 1 would wrap round at zero.
    const auto slot = std::min(static_cast<std::size_t>(std::max(submesh, 0)), materials_.size() - 1);
    return materials_[slot];
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return Bounds{GetTransform().Position(), Vec3(0.f)};
    return mesh_->GetBounds().Transformed(GetTransform().LocalToWorld());
}

}  // namespace platform
