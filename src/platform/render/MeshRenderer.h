#pragma once

#include <memory>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class Mesh;
class Material;

/// Draws a mesh at its object's pose, one material per submesh (the last
/// material serves any submesh beyond the list). Drawn by cameras whose
/// culling mask has its object's layer. A static renderer may be merged with
/// others of the same material into one draw; it must not move afterwards.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
        owned_.clear();
    }
    /// The first material, or null.
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The material of that slot as a copy used only by this renderer, made on the first call.
    Material& OwnMaterial(int index = 0);
    /// The material that draws `submesh`, or null.
    std::shared_ptr<Material> MaterialForSubmesh(int submesh) const;

    /// Whether the mesh casts shadows and shows the shadows cast on it; both on at first.
    /// Only the sun casts, when its light is marked to; transparent materials never do.
    bool CastsShadows() const { return castShadows_; }
    void SetCastsShadows(bool on) { castShadows_ = on; }
    bool ReceivesShadows() const { return receiveShadows_; }
    void SetReceivesShadows(bool on) { receiveShadows_ = on; }

    bool IsStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }

    /// World-space box around the mesh at the object's current pose.
    Bounds WorldBounds() const;
    /// Whether any camera drew it in the last rendered frame.
    bool IsVisible() const { return visible_; }

private:
    friend class Renderer;
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    bool static_ = false;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool visible_ = false;
};

}  // namespace platform
