/*
 * Stores shader values by name and supplies defaults for names that were not set. Floats, vectors
 * and textures live in separate maps, with colours kept as vectors, so SetColor and GetVector see
 * the same entry. The shader supplies the render queue unless the material overrides it.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Values a property has before anything sets it.
Vec4 DefaultVector(const std::string& name) {
    if (name == "EmissionColor") return Vec4(0.f, 0.f, 0.f, 1.f);
    return name == "Color" ? Vec4(1.f) : Vec4(0.f);
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(shader ? std::move(shader) : Shader::Find("Standard")) {
    // Set in the body because name_ is declared, and so initialised, before shader_.
    name_ = shader_->Name();
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    return std::make_shared<Material>(Shader::Find(shaderName));
}

std::shared_ptr<Material> Material::Clone() const {
    // The value maps are copied, but the shader and textures are shared through their pointers.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Null is ignored, as RenderQueue dereferences shader_ unchecked.
    if (shader) shader_ = std::move(shader);
}

int Material::RenderQueue() const {
    // Any negative queue means unset, so SetRenderQueue(-1) returns to the shader's own.
    return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue();
}

bool Material::IsTransparent() const {
    return RenderQueue() >= QUEUE_TRANSPARENT_FROM;
}

float Material::GetFloat(const std::string& name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    const Vec4 v = GetVector(name);
    return Color{v.x, v.y, v.z, v.w};
}

Vec4 Material::GetVector(const std::string& name) const {
    const auto it = vectors_.find(name);
    return it == vectors_.end() ? DefaultVector(name) : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    // A name set to a null texture also reads as white.
    return it == textures_.end() || !it->second ? Texture::White() : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    // Looks at stored entries only: an unset "Color" reads as white yet gives false here.
    return floats_.contains(name) || vectors_.contains(name) || textures_.contains(name);
}

}  // namespace platform
