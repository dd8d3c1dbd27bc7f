#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace platform {

class Shader;
class Texture;

/// A shader and the values it draws with. Values are kept by name whatever
/// the shader, so swapping the shader keeps them; a name the shader does not
/// use is simply not sent. Copying makes an independent instance.
///
/// Common names: "Color" (colour, white), "MainTex" (texture, white),
/// "EmissionColor" (colour, black), "Glossiness" (float 0..1, 0).
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    /// A material of a built-in or registered shader; the "Standard" one for an unknown name.
    static std::shared_ptr<Material> Create(const std::string& shaderName = "Standard");
    /// An independent copy named after this one plus " (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    /// The shader's queue unless set; see Shader.h for the queues.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool IsTransparent() const;

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value) { vectors_[name] = Vec4(value.r, value.g, value.b, value.a); }
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vec4& value) { vectors_[name] = value; }
    Vec4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }
    /// The texture set under that name; white when none is.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    Color MainColor() const { return GetColor("Color"); }
    void SetMainColor(const Color& color) { SetColor("Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("MainTex", std::move(texture)); }

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, Vec4>& Vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = -1;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace platform
