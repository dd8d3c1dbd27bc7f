#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"

namespace platform {

/// Where a material's draws fall in a camera's pass: lower queues draw first.
/// Queues from QUEUE_TRANSPARENT_FROM on draw back to front, blended, after the sky.
inline constexpr int QUEUE_BACKGROUND = 1000;
inline constexpr int QUEUE_OPAQUE = 2000;
inline constexpr int QUEUE_TRANSPARENT_FROM = 2500;
inline constexpr int QUEUE_TRANSPARENT = 3000;
inline constexpr int QUEUE_OVERLAY = 4000;

enum class BlendMode { Opaque, Alpha, Additive };

/// Which fragments pass the depth test: the nearest ones as usual, every one,
/// or only those hidden behind something already drawn (to show through it).
enum class DepthTest { LessEqual, Always, Greater };

/// Which faces a shader leaves out: the back ones as usual, or the front ones
/// (to draw the inside of a shell around a mesh).
enum class CullMode { Back, Front };

/// A GLSL ES 3.00 program with how it blends and where it queues. The
/// built-ins, by name:
///  - "Standard": lit by the sun, ambient and up to 8 point lights, fogged;
///    Color x MainTex x vertex colour, plus EmissionColor; Glossiness 0..1.
///  - "Unlit": Color x MainTex x vertex colour, fogged.
///  - "Transparent": as Standard, blended by alpha.
///  - "Particle": vertex colour x MainTex, blended by alpha, no depth writes.
///  - "ParticleLit": as Particle, dimmed by the ambient light and the sun (dust, smoke).
///  - "ParticleAdditive": as Particle, added to what lies behind.
///  - "Sky": the camera's background (used by the renderer itself).
///  - "VOQDirtShader": the car skin. Lit like Standard with a little gloss on
///    clean paint; Color x MainTex livery under clay dirt of colour
///    "_DirtColor": "_redValue" on the model's left (local x < 0),
///    "_greenValue" on its right, "_blueValue" all over, each 0..1. Dirt
///    builds from the bottom up and from the front wheels' spray.
///  - "OutlineShader": the skin as above inside a bright ring "_Outline" wide
///    (0.1 a thin ring of some 6 cm), in "_OutlineColor"; the parts hidden
///    behind other objects show through as a glowing silhouette.
///  - "Car/LightsEmmissive": a lamp: Color x MainTex, glowing by "_Intensity" 0..5.
/// Lit shaders take the sun (with its shadows), ambient light, up to 8 point
/// or spot lights and fog. A material property "Name" reaches the program as
/// uniform "u_Name"; a shader's defaults stand for properties a material
/// leaves unset.
class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, int renderQueue = QUEUE_OPAQUE,
           BlendMode blend = BlendMode::Opaque);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// A built-in or registered shader; null for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// Makes a shader findable by its name, replacing any of the same name.
    static void Register(std::shared_ptr<Shader> shader);

    const std::string& Name() const { return name_; }
    int RenderQueue() const { return renderQueue_; }
    BlendMode Blend() const { return blend_; }
    bool DepthWrite() const { return blend_ == BlendMode::Opaque && depthTest_ == DepthTest::LessEqual; }
    DepthTest GetDepthTest() const { return depthTest_; }
    void SetDepthTest(DepthTest test) { depthTest_ = test; }

    CullMode Cull() const { return cull_; }
    void SetCull(CullMode cull) { cull_ = cull; }

    /// A shader that draws the same meshes again, in its own queue, after this
    /// one; it may have a further pass of its own.
    const std::shared_ptr<Shader>& SecondPass() const { return secondPass_; }
    void SetSecondPass(std::shared_ptr<Shader> pass) { secondPass_ = std::move(pass); }

    void SetDefaultFloat(const std::string& name, float value) { defaultFloats_[name] = value; }
    void SetDefaultVector(const std::string& name, const Vec4& value) { defaultVectors_[name] = value; }
    const std::map<std::string, float>& DefaultFloats() const { return defaultFloats_; }
    const std::map<std::string, Vec4>& DefaultVectors() const { return defaultVectors_; }

    // ---- drawing, for the renderer; needs a GL context ----
    /// Makes the program current, compiling it first when needed; false when it does not compile.
    bool Use() const;
    /// The uniform's location, or -1.
    int Uniform(const std::string& name) const;

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    int renderQueue_;
    BlendMode blend_;
    DepthTest depthTest_ = DepthTest::LessEqual;
    CullMode cull_ = CullMode::Back;
    std::shared_ptr<Shader> secondPass_;
    std::map<std::string, float> defaultFloats_;
    std::map<std::string, Vec4> defaultVectors_;
    mutable unsigned program_ = 0;
    mutable unsigned generation_ = 0;
    mutable bool failed_ = false;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
