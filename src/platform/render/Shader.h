#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

/// Where a material's draws fall in a camera's pass: lower queues draw first.
/// Queues from QUEUE_TRANSPARENT_FROM on draw back to front, blended, after the sky.
inline constexpr int QUEUE_BACKGROUND = 1000;
inline constexpr int QUEUE_OPAQUE = 2000;
inline constexpr int QUEUE_TRANSPARENT_FROM = 2500;
inline constexpr int QUEUE_TRANSPARENT = 3000;
inline constexpr int QUEUE_OVERLAY = 4000;

enum class BlendMode { Opaque, Alpha, Additive };

/// A GLSL ES 3.00 program with how it blends and where it queues. The
/// built-ins, by name:
///  - "Standard": lit by the sun, ambient and up to 8 point lights, fogged;
///    Color x MainTex x vertex colour, plus EmissionColor; Glossiness 0..1.
///  - "Unlit": Color x MainTex x vertex colour, fogged.
///  - "Transparent": as Standard, blended by alpha.
///  - "Particle": vertex colour x MainTex, blended by alpha, no depth writes.
///  - "ParticleLit": as Particle, dimmed by the ambient light and the sun (dust, smoke).
///  - "ParticleAdditive": as Particle, added to what lies behind.
///  - "Sky": the camera's background gradient (used by the renderer itself).
/// A material property "Name" reaches the program as uniform "u_Name".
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
    bool DepthWrite() const { return blend_ == BlendMode::Opaque; }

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
    mutable unsigned program_ = 0;
    mutable unsigned generation_ = 0;
    mutable bool failed_ = false;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
