#pragma once

// The renderer's state, shared by the files that draw a frame.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/render/Bounds.h"
#include "platform/render/GlPrivate.h"
#include "platform/render/Renderer.h"

namespace platform {

class Camera;
struct Frustum;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Shader;

/// One merged mesh of static renderers that share a material and layer.
struct StaticBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    Bounds bounds;
    bool castsShadows = true;
    bool receivesShadows = true;
};

/// One draw of a camera's pass.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const ParticleSystem* particles = nullptr;
    Mat4 model{1.f};
    Bounds bounds;
    float distance = 0.f;  ///< m from the camera to the bounds' centre
    int queue = 0;
    const Shader* pass = nullptr;  ///< draws with this in place of the material's shader (a second pass)
    bool receivesShadows = true;
    const Shader& GetShader() const;
};

/// The sun's shadow map of this frame, fitted around the main camera.
struct ShadowMap {
    gl::Name framebuffer, depth;
    int size = 0;
    bool on = false;           ///< drawn this frame
    Mat4 matrix{1.f};          ///< world to map coordinates, 0..1 on every axis
    float texel = 0.f;         ///< one texel in map coordinates
    float normalOffset = 0.f;  ///< m along the normal a receiver looks up from
};

/// What every draw of one camera shares.
struct PassLights {
    Vec3 sunDirection{0.f, -1.f, 0.f};
    Vec3 sunColor{0.f};
    std::vector<const Light*> points;
};

struct Renderer::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    RenderSettings settings;
    RenderStats stats;
    PoseSource poseSource;

    std::vector<StaticBatch> batches;
    std::vector<Handle<MeshRenderer>> batchedFrom;  ///< the static renderers the batches were made from
    std::set<std::pair<const MeshRenderer*, int>> batchedSubmeshes;
    bool rebuildBatches = true;

    gl::Name particleVao, particleVertices, particleIndices;
    gl::Name emptyVao;
    ShadowMap shadow;
    /// Whether the sun could be seen last frame, asked of the GPU a frame late.
    struct SunFlare {
        gl::Name query;
        bool asked = false;    ///< a question is out
        float seen = 0.f;      ///< 0..1, eased towards the last answer
        bool visible = false;  ///< the last answer
    } flare;
    std::shared_ptr<Shader> flareShader;
    std::shared_ptr<Shader> depthShader;
    std::shared_ptr<Shader> fadeShader;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> particleMaterial;

    // Renderer.cpp
    void RenderCamera(Camera& camera, IVec2 drawableSize, const PassLights& lights);
    std::vector<DrawItem> Collect(const Camera& camera);
    void CollectRenderers(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items);
    void CollectBatches(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items);
    void CollectParticles(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items);
    Mat4 DrawnPose(const MeshRenderer& renderer) const;
    PassLights GatherLights(const Light* sun) const;

    // RendererShadows.cpp
    /// Draws the sun's shadow map for this frame, or turns shadows off.
    void RenderShadows(const Light* sun);
    bool FitShadows(const Camera& camera, const Vec3& sunDirection, Mat4& lightViewProj) const;
    void BindShadows(const Shader& shader);

    // StaticBatcher.cpp
    void UpdateStaticBatches();
    std::vector<MeshRenderer*> StaticCandidates() const;

    // RendererDraw.cpp
    void Clear(const Camera& camera);
    void DrawItems(const std::vector<DrawItem>& items, const Camera& camera, const PassLights& lights);
    void DrawSky(const Camera& camera, const PassLights& lights);
    void DrawAlphaFade(const Camera& camera);
    // RendererFlare.cpp
    /// The low sun's glare and ghosts across the lens, faded while the scenery hides it.
    void DrawSunFlare(const Camera& camera, const PassLights& lights);
    /// The camera's view and projection as drawn: upside down for a flipped camera.
    static Mat4 DrawnViewProjection(const Camera& camera);
    void BindPass(const Shader& shader, const Camera& camera, const PassLights& lights);
    void BindMaterial(const Shader& shader, const Material& material);
    void BindObject(const Shader& shader, const DrawItem& item, const PassLights& lights);
    /// Up to the shader's limit of point lights that reach `bounds`, nearest first.
    void BindPointLights(const Shader& shader, const Bounds& bounds, const PassLights& lights);
    void DrawParticles(const ParticleSystem& system, const Camera& camera);
    /// Binds the vertex array of quads streamed each draw (particles, the flare), in the mesh layout.
    void BindStreamedQuads();
    void SetBlend(const Shader& shader);
};

}  // namespace platform
